#pragma once
// The two programs speak the same protocol with three differences, gathered here.
//
// A profile has no default: every link and every job names the program it speaks for, so one
// that forgets cannot silently behave like either program.
#include <chrono>
#include <cstdint>

namespace hl {

struct LinkProfile {
    // Total time-out of one read call: a read returns when its count is complete or
    // when this much time has passed since the call, with what has arrived.
    std::chrono::milliseconds readTimeout;
    // Whether a command byte's echo must equal the byte sent.
    bool compareEcho;
    // The two parameter bytes of CMD_READ_CLOCK.
    std::uint8_t clockParam1;
    std::uint8_t clockParam2;

    constexpr LinkProfile(std::chrono::milliseconds readTimeout, bool compareEcho, std::uint8_t clockParam1,
                          std::uint8_t clockParam2)
        : readTimeout(readTimeout), compareEcho(compareEcho), clockParam1(clockParam1), clockParam2(clockParam2)
    {
    }

    // The setup program: 200 ms, echo not compared, clock read with 60 00.
    static constexpr LinkProfile Setup() { return {std::chrono::milliseconds(200), false, 0x60, 0x00}; }
    // The readout program: 300 ms, echo compared, clock read with 00 00.
    static constexpr LinkProfile Readout() { return {std::chrono::milliseconds(300), true, 0x00, 0x00}; }
};

} // namespace hl
