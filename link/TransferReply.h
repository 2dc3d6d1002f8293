#pragma once
// One job's reports, as the requester sees them: made by TransferWorker::request as a child
// of the requester, it emits each report of the job on the requester's thread, in order,
// the final code last. A requester that goes away takes its reply with it, and the rest of
// the job's reports are dropped: nothing of the requester is touched after it has gone.
#include "link/OpenError.h"

#include <QObject>
#include <QString>

#include <string>

namespace hl {

class TransferReply : public QObject {
    Q_OBJECT
public:
    explicit TransferReply(QObject* parent = nullptr) : QObject(parent) {}

    // Whether the final code has arrived, and which (0 before).
    bool isFinished() const { return finalCode_ != 0; }
    int finalCode() const { return finalCode_; }
    // Whether the worker has let the job go (see released()).
    bool isReleased() const { return released_; }

    // The text of the box that tells the user about a failed final `code`
    // (TransferFailureText), for TR_PORT_ERROR with the reason the port could not be opened,
    // for TR_LINE_ERROR with the system's error where there was one, and after a setup write
    // that stopped half-way with IncompleteSetupText.
    QString failureText(int code) const;

    // Called by the worker on this object's thread: why the job's port (`device`) could not
    // be opened, with the reason's own words (TransactionContext::openDetail), before it
    // delivers TR_PORT_ERROR; then each report.
    void setOpenFailure(OpenError why, std::string device, std::string detail = {});
    // Likewise the system's error number behind TR_LINE_ERROR (0: none), before that report.
    void setLineFailure(int systemError) { lineError_ = systemError; }
    // Called by the worker before it delivers the failure of a setup write that had begun to
    // write (TransactionContext::setupIncomplete): the failure's text then says so.
    void setSetupIncomplete() { setupIncomplete_ = true; }
    void deliver(int code, int value);
    // Called by the worker on this object's thread once it has let the job go.
    void release();

signals:
    // Every report: TR_PROGRESS with its percentage, warnings, and last the final code.
    void report(int code, int value);
    // After the final code's report.
    void finished(int code);
    // Once, after the last report (of a job dropped without reports: alone): the worker has
    // let the job go and takes the next one. Its port is closed by then.
    void released();

private:
    int finalCode_ = 0;
    bool released_ = false;
    OpenError openError_ = OpenError::None;
    std::string device_;
    int lineError_ = 0;
    std::string detail_;
    bool setupIncomplete_ = false;
};

} // namespace hl
