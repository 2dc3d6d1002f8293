#pragma once
// Everything a simulated terminal is started with.
#include "protocol/TerminalTime.h"
#include "sim/Faults.h"
#include "sim/MemoryImage.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace hlsim {

struct Config {
    Memory memory = DefaultMemory(); // 0x6000..0x7FFF
    std::uint8_t versionMajor = 1, versionMinor = 4;
    std::optional<hl::TerminalTime> clock; // start value; none = the PC's local time now
    // 0: unpaced; N: every byte in either direction takes 10/N s (8N1 on the wire).
    int baud = 0;
    // 0: bytes reach the PC as they arrive. N: they are held as a USB-serial adapter with
    // a latency timer of N ms holds them (see UsbAdapter).
    int adapterLatencyMs = 0;
    // Every frame received and every answer sent, in hex, one line each ("> 0E 60 00 5A",
    // "< ..."), appended to this file. Empty: no trace.
    std::string traceFile;
    std::string linkPath; // a symbolic link to the device, made at start, removed on stop
    // A frame whose next byte does not follow within this pause (plus four byte times when
    // paced) is forgotten, as a terminal's receiver resets after a pause. It is shorter than
    // the PC's read time-out, so a frame that the PC gave up on never swallows the first
    // byte of the next exchange. 0: never.
    int frameTimeoutMs = 150;
    Faults faults;
    // The time source of the running clock and of the frame time-out; empty: the steady
    // clock. Tests set one they can advance.
    std::function<std::chrono::steady_clock::time_point()> now;
};

} // namespace hlsim
