#pragma once
// The common part of the progress dialogs of both programs ("SetUp lesen", "SetUp
// schreiben", "Daten löschen", the readout's reading): a start button, a Cancel button, a
// progress bar 0..100, and the reactions to the worker's reports. The title-bar buttons are
// the program's choice.
//
// Ready: both buttons enabled. The start button hands the job to the worker and
// disables both buttons (Running). Running: TR_PROGRESS moves the bar; the final code
// closes the dialog (Accepted on TR_DONE, Rejected after an error box). Cancel, Escape
// and the window's close button close the dialog at once before Start; after Start they
// close it only when the worker holds no job any more, and otherwise cancel a pending job
// and keep the dialog open, so the transfer area is never given up before the job's
// final report. A start that the worker refuses (another job still running) is reported
// and leaves the dialog Ready.
//
// A box the dialog shows belongs to it: while the box is open, progress still moves the
// bar, but every other report waits until the box has been dismissed. So the dialog never
// closes from under its own box, and no box outlives the dialog.
#include "docview/Dialog.h"
#include "docview/MessageBox.h"
#include "link/TransferWorker.h"

#include <QPointer>

#include <cstdint>
#include <deque>
#include <utility>

class QLabel;
class QProgressBar;
class QPushButton;

namespace transferui {

class ProgressDialog : public docview::Dialog {
    Q_OBJECT
public:
    // A caption without system menu and so without close box: the dialog ends only through
    // its own buttons and its job's reports.
    static constexpr Qt::WindowFlags kWithoutCloseBox = Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint;

    // A report of the dialog's job. Holds it while a box of the dialog is open, hands it to
    // onReport otherwise.
    void onTransfer(int code, int value);

    // Cancel, Escape and the close button.
    void reject() override;

protected:
    // `area` is the transfer area handed to the job; the dialog keeps its share. `flags`
    // are the window's (docview::Dialog::kFlags: a close box; without
    // Qt::WindowCloseButtonHint: none).
    ProgressDialog(hl::TransferWorker& worker, std::uint32_t job, hl::TransferAreaPtr area, QWidget* parent,
                   Qt::WindowFlags flags = docview::Dialog::kFlags);

    // Called on TR_DONE, before the dialog closes: the job has ended and the area is the
    // dialog's again.
    virtual void transferDone(const hl::TransferArea& area);

    // The reaction to one report: the bar, the final codes and their boxes. A dialog adds
    // the codes of its own job and passes the rest on.
    virtual void onReport(int code, int value);

    // Shows a box owned by the dialog (see above); returns the button chosen.
    QMessageBox::StandardButton showBox(const QString& text, docview::MessageIcon icon = docview::MessageIcon::None,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

    // For a dialog whose work takes more than one job: after its job's final report, hands
    // `job` to the worker on the same area, as soon as the worker has let the ended job go
    // (TransferReply::released, however long that takes), and goes on Running, its reports
    // arriving as the first job's did. When the worker is busy then (another requester's
    // job) the dialog says so and closes; after Cancel or Escape meanwhile it closes without
    // the job.
    void continueWith(std::uint32_t job);

    // Ends the dialog with Rejected at once.
    void closeRejected();

    QPushButton* startButton() const { return start_; }
    QPushButton* cancelButton() const { return cancel_; }
    QProgressBar* progressBar() const { return progress_; }

private:
    void start();
    // Hands `job` to the worker; false when it refuses.
    bool request(std::uint32_t job);
    // continueWith's request, once the ended job has been let go.
    void requestNext(std::uint32_t job);

    hl::TransferWorker& worker_;
    std::uint32_t job_;
    hl::TransferAreaPtr area_;
    bool running_ = false; // the job has been handed to the worker
    bool cancelRequested_ = false; // Cancel or Escape while a job ran
    QPointer<hl::TransferReply> reply_; // the job's reply once handed over
    int openBoxes_ = 0;
    std::deque<std::pair<int, int>> heldReports_; // (code, value), in arrival order
    QPushButton* start_;
    QPushButton* cancel_;
    QProgressBar* progress_;
};

} // namespace transferui
