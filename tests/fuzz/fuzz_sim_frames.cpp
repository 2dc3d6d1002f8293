// The simulator's frame parser: any byte stream from the PC, under any combination of the
// faults that change what the terminal sends.
#include "sim/TerminalSimulator.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 8)
        return 0;
    hlsim::Config config;
    config.frameTimeoutMs = 0; // the byte stream alone decides where frames begin
    config.versionMajor = data[0];
    config.clock = static_cast<hl::TerminalTime>(data[1] << 24 | data[2] << 16 | data[3] << 8 | data[4]);
    hlsim::Faults& f = config.faults;
    const std::uint8_t flags = data[5];
    f.noEcho = flags & 1;
    f.wrongEcho = flags & 2;
    f.badSum = flags & 4;
    f.statusBlock = (flags & 8) ? data[6] : -1;
    f.silentAfter = (flags & 16) ? data[7] * 4 : -1;
    f.answerLimit = (flags & 32) ? data[6] % 64 : -1;
    f.wakeLength = (flags & 64) ? data[7] % 8 : 4;
    if (flags & 128)
        f.answerOverride[data[6]] = std::vector<std::uint8_t>(data + 8, data + 8 + (size - 8) % 16);

    hlsim::TerminalSimulator terminal(config);
    for (std::size_t i = 8; i < size; ++i) {
        const auto reply = terminal.receiveReply(data[i]);
        if (reply.echo.size() > 1)
            std::abort();
    }
    (void)terminal.clock();
    (void)terminal.frames();
    return 0;
}
