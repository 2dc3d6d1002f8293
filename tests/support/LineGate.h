#pragma once
// Holds a job at its first write to the line until the test lets it go. What the job reported
// before has been posted by then, and the job cannot end meanwhile, however the machine
// schedules its threads: a test acts on a running job (Escape, the close button) by a
// condition, not by hoping that the job is still running.
#include "link/SerialLine.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace hltest {

class LineGate {
public:
    LineGate() = default;
    // A job still held is let go: a test that failed half-way never leaves a worker blocked.
    ~LineGate() { open(); }
    LineGate(const LineGate&) = delete;
    LineGate& operator=(const LineGate&) = delete;

    // The next write waits until open().
    void close() { closeAfter(0); }
    // `writes` more writes pass, the one after them waits until open().
    void closeAfter(int writes)
    {
        std::lock_guard lock(mutex_);
        passing_ = writes;
    }
    void open()
    {
        {
            std::lock_guard lock(mutex_);
            passing_ = -1;
        }
        changed_.notify_all();
    }
    // Whether a write waits at the gate now.
    bool holding() const
    {
        std::lock_guard lock(mutex_);
        return holding_;
    }
    // Called by the line before each write.
    void pass()
    {
        std::unique_lock lock(mutex_);
        if (passing_ > 0) {
            --passing_;
            return;
        }
        holding_ = passing_ == 0;
        changed_.wait(lock, [this] { return passing_ != 0; });
        holding_ = false;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    int passing_ = -1; // writes still let through; -1: open
    bool holding_ = false;
};

// `line` with every write passing `gate` first.
class GatedLine final : public hl::SerialLine {
public:
    GatedLine(std::unique_ptr<hl::SerialLine> line, LineGate& gate) : line_(std::move(line)), gate_(gate) {}

    hl::TransferCode write(const std::uint8_t* bytes, int count) override
    {
        gate_.pass();
        return line_->write(bytes, count);
    }
    hl::TransferCode read(std::uint8_t* bytes, int count, int* got) override { return line_->read(bytes, count, got); }
    hl::TransferCode readEcho(std::uint8_t* byte, int* got) override { return line_->readEcho(byte, got); }
    hl::TransferCode drainInput() override { return line_->drainInput(); }
    int systemError() const override { return line_->systemError(); }

private:
    std::unique_ptr<hl::SerialLine> line_;
    LineGate& gate_;
};

// For hl::TransactionContext::openLine: each open the line that `open` opens, behind `gate`
// (which must outlive the lines; a null line stays null).
inline std::function<std::unique_ptr<hl::SerialLine>()> GatedLineTo(std::function<std::unique_ptr<hl::SerialLine>()> open,
                                                                    LineGate& gate)
{
    return [open = std::move(open), &gate]() -> std::unique_ptr<hl::SerialLine> {
        std::unique_ptr<hl::SerialLine> line = open();
        if (!line)
            return nullptr;
        return std::make_unique<GatedLine>(std::move(line), gate);
    };
}

} // namespace hltest
