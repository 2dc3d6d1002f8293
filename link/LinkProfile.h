#pragma once
// The two programs speak the same protocol with three differences, gathered here.
#include <cstdint>

namespace hl {

struct LinkProfile {
    // Total time-out of one read call: a read returns when its count is complete or
    // when this much time has passed since the call, with what has arrived.
    int readTimeoutMs = 200;
    // Whether a command byte's echo must equal the byte sent.
    bool compareEcho = false;
    // The two parameter bytes of CMD_READ_CLOCK.
    std::uint8_t clockParam1 = 0x60;
    std::uint8_t clockParam2 = 0x00;

    // The setup program: 200 ms, echo not compared, clock read with 60 00.
    static constexpr LinkProfile Setup() { return {200, false, 0x60, 0x00}; }
    // The readout program: 300 ms, echo compared, clock read with 00 00.
    static constexpr LinkProfile Readout() { return {300, true, 0x00, 0x00}; }
};

} // namespace hl
