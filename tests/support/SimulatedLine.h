#pragma once
// A serial line straight into a simulated terminal's protocol engine, in this process: what
// the terminal sends is there at once, and a read of a silent line times out at once. The
// bytes are the simulator's, with every fault that changes them (echo, sums, status,
// silence, short answers, wake-up length); faults of timing only (pieces, pacing) do not
// apply. For failure paths that depend on the bytes alone, which would otherwise wait for
// real read time-outs against the simulator's port.
#include "link/SerialLine.h"
#include "sim/TerminalSimulator.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>

namespace hltest {

class SimulatedLine final : public hl::SerialLine {
public:
    // The terminal must outlive the line.
    explicit SimulatedLine(hlsim::TerminalSimulator& terminal) : terminal_(terminal) {}

    hl::TransferCode write(const std::uint8_t* bytes, int count) override
    {
        if (count < 0)
            return hl::TR_LINE_ERROR;
        for (int i = 0; i < count; ++i) {
            const std::vector<std::uint8_t> sent = terminal_.receive(bytes[i]);
            waiting_.insert(waiting_.end(), sent.begin(), sent.end());
        }
        return hl::TR_DONE;
    }

    hl::TransferCode read(std::uint8_t* bytes, int count, int* got) override
    {
        const std::size_t n = std::min(waiting_.size(), static_cast<std::size_t>(std::max(count, 0)));
        std::copy(waiting_.begin(), waiting_.begin() + static_cast<std::ptrdiff_t>(n), bytes);
        waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<std::ptrdiff_t>(n));
        *got = static_cast<int>(n);
        return hl::TR_DONE;
    }

private:
    hlsim::TerminalSimulator& terminal_;
    std::deque<std::uint8_t> waiting_;
};

// For hl::TransactionContext::openLine and hl::TransferWorker::setLineOpener: each open a
// new line to `terminal`.
inline std::function<std::unique_ptr<hl::SerialLine>()> SimulatedLineTo(hlsim::TerminalSimulator& terminal)
{
    return [&terminal] { return std::make_unique<SimulatedLine>(terminal); };
}

// A terminal for such lines. It never forgets a frame after a pause: on a busy machine the
// thread of a job may be held between two bytes of a frame, which is no fault of the job.
inline std::unique_ptr<hlsim::TerminalSimulator> MakeSimulatedTerminal(hlsim::Config config = {})
{
    config.frameTimeoutMs = 0;
    return std::make_unique<hlsim::TerminalSimulator>(std::move(config));
}

} // namespace hltest
