#pragma once
// The simulated terminal's protocol engine: bytes in, bytes out, no I/O of its own.
//
// Outside a frame the byte 0A is the wake-up and is answered with [00, major, minor, 00]
// without an echo. Any other byte starts a command frame of CommandFrameLength(code) bytes,
// every byte of which is echoed as it arrives. A complete frame whose check byte is wrong is
// ignored (echoed, never answered), as a terminal ignores a garbled frame; the PC then runs
// into its read time-out. A byte that starts no known frame is echoed and otherwise ignored.
//
// All faults that change what is sent (echo, sums, status, wake-up length, overrides,
// answerLimit, silentAfter) are applied here; those that change only when it is sent
// (pieces, pacing) are the transport's, which reads them from faults().
//
// Thread-safe: every member takes one mutex.
#include "sim/Config.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <functional>
#include <mutex>
#include <vector>

namespace hlsim {

class TerminalSimulator {
public:
    // What one received byte makes the terminal send: first the echo (at most one byte),
    // then the answer (the wake-up answer or the answer of the frame this byte completed).
    struct Reply {
        std::vector<std::uint8_t> echo;
        std::vector<std::uint8_t> answer;
    };

    explicit TerminalSimulator(Config config = {});
    ~TerminalSimulator();
    TerminalSimulator(const TerminalSimulator&) = delete;
    TerminalSimulator& operator=(const TerminalSimulator&) = delete;

    // One byte from the PC: the bytes to send back, in order (echo and/or answer).
    std::vector<std::uint8_t> receive(std::uint8_t byte);
    // The same, with the echo and the answer apart (the transport sends answers in pieces).
    Reply receiveReply(std::uint8_t byte);

    Memory memory() const;
    void setMemory(const Memory& memory);
    // Addresses outside 0x6000..0x7FFF read as 0 and are not written.
    std::uint8_t peek(std::uint16_t address) const;
    void poke(std::uint16_t address, std::uint8_t value);

    // Running: the last value set (or the start value) plus the whole seconds elapsed since.
    hl::TerminalTime clock() const;
    void setClock(hl::TerminalTime value);

    Faults faults() const;
    void setFaults(const Faults& faults);

    // Every complete frame received, in order: a wake-up as {0x0A}, a byte that starts no
    // known frame as itself alone, garbled frames included.
    std::vector<std::vector<std::uint8_t>> frames() const;
    std::size_t bytesReceived() const;
    void clearLog(); // forgets frames() and bytesReceived() (so silentAfter counts anew)

    // False when a trace file was asked for and could not be opened.
    bool tracing() const;

private:
    void answerFrame(Reply* reply);
    std::vector<std::uint8_t> wakeAnswer() const;
    void recordKeyPress(); // Faults::recordAfterClockRead

    hl::TerminalTime clockLocked() const;
    void setClockLocked(hl::TerminalTime value);
    void trace(char direction, const std::vector<std::uint8_t>& bytes, const char* note = nullptr);

    mutable std::mutex mutex_;
    Memory memory_;
    std::uint8_t versionMajor_;
    std::uint8_t versionMinor_;
    std::chrono::steady_clock::duration frameTimeout_;
    Faults faults_;
    std::function<std::chrono::steady_clock::time_point()> now_;
    std::time_t clockBase_ = 0;                        // calendar time of the last clock setting
    std::chrono::steady_clock::time_point clockStart_; // when it was set
    std::vector<std::uint8_t> pending_;                // the frame being received
    std::chrono::steady_clock::time_point lastByte_;
    std::vector<std::vector<std::uint8_t>> frames_;
    std::size_t bytesReceived_ = 0;
    std::FILE* trace_ = nullptr;
    bool traceWanted_ = false;
};

} // namespace hlsim
