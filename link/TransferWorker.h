#pragma once
// The transfer worker: one thread per program that runs one transaction at a time.
//
// The worker sleeps on a condition variable until a job or a stop arrives, so an idle
// program costs no CPU. It never touches a requester: each report travels, queued, to this
// object on the thread that created it (the GUI thread) and from there to the requester of
// that job, if the requester still exists. A report for a requester that is gone is
// dropped. A requester receives its reports through the TransferReply that request() made.
//
// Hand-over: a requester asks for a job only while command() is 0. command() goes back
// to 0 only after the job's final report has been handed on (and the job's port closed);
// then the job's reply is released (TransferReply::released), after its final report. A
// requester with a next job waits for that, not for a time.
#include "link/PortTable.h"
#include "link/TransferJob.h"
#include "link/TransferReply.h"

#include <QObject>
#include <QPointer>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace hl {

class TransferWorker : public QObject {
    Q_OBJECT
public:
    // `jobs` maps the job codes this program knows to their transactions; every other
    // code (22 among them) is taken and dropped without a report.
    TransferWorker(const LinkProfile& profile, std::map<std::uint32_t, Transaction> jobs,
                   QObject* parent = nullptr);
    // Stops the worker (see stop()).
    ~TransferWorker() override;

    // Hands a job to the worker. Returns the job's reply, a child of `requester` (on this
    // object's thread), which emits the job's reports; null, changing nothing, while another
    // job is pending or running. A job that the worker drops (an unknown code, or a pending
    // job replaced by Cancel) never reports.
    TransferReply* request(std::uint32_t code, TransferAreaPtr data, QObject* requester);

    // A progress dialog's Cancel: while a job is pending or running, writes JOB_CANCEL
    // into the command and returns true. A pending job is thereby dropped; a running
    // one runs on to its final report. Returns false when no job is there.
    bool cancel();

    std::uint32_t command() const { return command_.load(); }

    // 0-based port index (clamped to 0 when outside 0..3 at use) and the port devices.
    void setComPort(int index) { comPort_.store(index); }
    int comPort() const { return comPort_.load(); }
    void setPorts(const PortTable& ports);
    PortTable ports() const;

    // The PC clock handed to transactions (tests replace it).
    void setClock(std::function<std::time_t()> now);
    // The line the next jobs run on in place of the port (TransactionContext::openLine: tests
    // put a terminal simulated in this process there); empty, the normal case: the port.
    void setLineOpener(std::function<std::unique_ptr<SerialLine>()> open);

    // Ends the thread. A running transaction is ended at its next exchange and its port
    // closed; this waits no longer than about one read time-out. Idempotent.
    void stop();

signals:
    // The first echoes of a transaction showed a line that holds bytes back (see
    // TransactionContext::slowEcho): their typical round trip in microseconds. Once in the
    // worker's life, on this object's thread, never to a requester: a program shows it
    // where it does not interrupt a transfer.
    void slowEcho(qint64 echoMicros);
    // The same for answers held back while echoes are quick (TransactionContext::slowAnswer):
    // their typical delay in microseconds.
    void slowAnswer(qint64 delayMicros);

private:
    void run();
    void deliver(const QPointer<TransferReply>& reply, int code, int value);
    // Tells `reply`, on this object's thread, that its job has been let go.
    void release(const QPointer<TransferReply>& reply);

    LinkProfile profile_;
    std::map<std::uint32_t, Transaction> jobs_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::atomic<std::uint32_t> command_{0};
    std::atomic<bool> stop_{false};
    std::atomic<int> comPort_{0};
    std::atomic<bool> slowEchoSaid_{false};
    std::atomic<bool> slowAnswerSaid_{false};
    QPointer<TransferReply> reply_;
    TransferAreaPtr data_;
    PortTable ports_;
    std::function<std::time_t()> now_;
    std::function<std::unique_ptr<SerialLine>()> openLine_;
    std::thread thread_;
};

} // namespace hl
