#include "link/TransferWorker.h"

#include <QMetaObject>

namespace hl {

TransferWorker::TransferWorker(const LinkProfile& profile, std::map<std::uint32_t, Transaction> jobs,
                               QObject* parent)
    : QObject(parent), profile_(profile), jobs_(std::move(jobs))
{
    thread_ = std::thread([this] { run(); });
}

TransferWorker::~TransferWorker() { stop(); }

TransferReply* TransferWorker::request(std::uint32_t code, TransferAreaPtr data, QObject* requester)
{
    TransferReply* reply = nullptr;
    {
        std::lock_guard lock(mutex_);
        if (command_.load() != 0 || stop_.load())
            return nullptr;
        reply = new TransferReply(requester);
        reply_ = reply;
        data_ = std::move(data);
        command_.store(code); // written last
    }
    wake_.notify_one();
    return reply;
}

bool TransferWorker::cancel()
{
    std::lock_guard lock(mutex_);
    if (command_.load() == 0)
        return false;
    command_.store(JOB_CANCEL);
    return true;
}

void TransferWorker::setPorts(const PortTable& ports)
{
    std::lock_guard lock(mutex_);
    ports_ = ports;
}

PortTable TransferWorker::ports() const
{
    std::lock_guard lock(mutex_);
    return ports_;
}

void TransferWorker::setClock(std::function<std::time_t()> now)
{
    std::lock_guard lock(mutex_);
    now_ = std::move(now);
}

void TransferWorker::stop()
{
    {
        std::lock_guard lock(mutex_);
        stop_.store(true);
    }
    wake_.notify_one();
    if (thread_.joinable())
        thread_.join();
}

void TransferWorker::setLineOpener(std::function<std::unique_ptr<SerialLine>()> open)
{
    std::lock_guard lock(mutex_);
    openLine_ = std::move(open);
}

void TransferWorker::release(const QPointer<TransferReply>& reply)
{
    // Queued behind the job's reports, so the requester learns it after the final one.
    QMetaObject::invokeMethod(
        this,
        [reply] {
            if (reply)
                reply->release();
        },
        Qt::QueuedConnection);
}

void TransferWorker::deliver(const QPointer<TransferReply>& reply, int code, int value)
{
    // Runs on this object's thread. A requester that has gone away took its reply along.
    if (reply)
        reply->deliver(code, value);
}

void TransferWorker::run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_.load() || command_.load() != 0; });
        if (stop_.load())
            break;
        // A job is taken as it stands now: a Cancel that came first has replaced its code.
        const std::uint32_t code = command_.load();
        const auto it = jobs_.find(code);
        if (it == jobs_.end()) {
            command_.store(0); // 22 and codes this program does not know: no report
            release(reply_);
            continue;
        }
        TransactionContext job(profile_);
        job.device = ports_.device(comPort_.load());
        job.data = data_;
        job.abort = &stop_;
        job.now = now_;
        job.openLine = openLine_;
        const QPointer<TransferReply> reply = reply_;
        job.post = [this, reply, &job](int c, int v) {
            // A port that cannot be opened, or a line that failed, travels with its reason
            // (set before the report).
            const OpenError why = c == TR_PORT_ERROR ? job.openError : OpenError::None;
            const int lineError = c == TR_LINE_ERROR ? job.lineError : 0;
            std::string detail = c == TR_PORT_ERROR ? job.openDetail : std::string();
            const bool incomplete = IsFinalCode(c) && c != TR_DONE && job.setupIncomplete;
            QMetaObject::invokeMethod(
                this,
                [this, reply, c, v, why, lineError, incomplete, device = job.device, detail = std::move(detail)] {
                    if (reply && c == TR_PORT_ERROR)
                        reply->setOpenFailure(why, device, detail);
                    if (reply && c == TR_LINE_ERROR)
                        reply->setLineFailure(lineError);
                    if (reply && incomplete)
                        reply->setSetupIncomplete();
                    deliver(reply, c, v);
                },
                Qt::QueuedConnection);
        };
        job.slowEcho = [this](std::chrono::steady_clock::duration echo) {
            if (slowEchoSaid_.exchange(true))
                return;
            const qint64 micros = std::chrono::duration_cast<std::chrono::microseconds>(echo).count();
            QMetaObject::invokeMethod(
                this, [this, micros] { emit slowEcho(micros); }, Qt::QueuedConnection);
        };
        job.slowAnswer = [this](std::chrono::steady_clock::duration delay) {
            if (slowAnswerSaid_.exchange(true))
                return;
            const qint64 micros = std::chrono::duration_cast<std::chrono::microseconds>(delay).count();
            QMetaObject::invokeMethod(
                this, [this, micros] { emit slowAnswer(micros); }, Qt::QueuedConnection);
        };
        const Transaction transaction = it->second;
        data_.reset();
        lock.unlock();
        transaction(job);
        // The job's hold on the area ends with the job, before the worker counts as free;
        // a requester that went away frees it with this.
        job = TransactionContext(profile_);
        lock.lock();
        reply_.clear();
        command_.store(0);
        release(reply);
    }
}

} // namespace hl
