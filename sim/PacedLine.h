#pragma once
// The timing of the line between the PC and the simulated terminal, without I/O: the
// transports (pseudo-terminal, TCP) hand over what the PC sent and write back what is due.
//
// Two wire clocks (WireClock): a byte from the PC starts on the wire when it is handed
// over (or when the byte before it has left) and reaches the terminal one byte time later;
// its echo takes one byte time back, and an answer's bytes follow back to back. Answers in
// pieces (the pieceSize fault) pause between pieces; a USB-serial adapter (UsbAdapter) may
// hold the bytes to the PC. A byte time of zero paces nothing.
#include "sim/TerminalSimulator.h"
#include "sim/UsbAdapter.h"
#include "sim/WireClock.h"

#include <chrono>
#include <cstdint>
#include <ctime>
#include <deque>
#include <vector>

namespace hlsim {

class PacedLine {
public:
    using Clock = std::chrono::steady_clock;

    PacedLine(TerminalSimulator& terminal, Clock::duration byteTime, Clock::duration adapterLatency);
    // One byte's time on the wire at `baud` (10 bits, 8N1); zero for 0, which paces nothing.
    static Clock::duration ByteTime(int baud)
    {
        return baud > 0 ? std::chrono::nanoseconds(10'000'000'000LL / baud) : Clock::duration::zero();
    }

    // Forgets every byte on the way and starts the clocks afresh from `now`.
    void reset(Clock::time_point now);
    // Bytes the PC handed over at `at`.
    void handOver(const std::uint8_t* bytes, std::size_t count, Clock::time_point at);
    // Moves what is due by `now` on (arrived bytes to the terminal, its replies onto the
    // wire) and appends the bytes due at the PC to `toPc`, in order.
    void advance(Clock::time_point now, std::vector<std::uint8_t>* toPc);
    // When advance() next has work; time_point::max() when nothing is on the way.
    Clock::time_point nextDeadline() const;
    // The wait to hand to ppoll() before `next` (a deadline of nextDeadline()): up to a
    // little before it, since timer wake-ups on a busy machine come tens of microseconds late
    // and would add to every echo; that last stretch is polled, at most this much CPU per
    // byte time while paced bytes flow. Null (wait for an event only) when there is no deadline.
    static timespec* WaitBefore(Clock::time_point next, timespec* storage);

private:
    // A byte on one of the wires and the moment it has wholly arrived.
    struct Timed {
        Clock::time_point at;
        std::uint8_t byte;
    };
    // A byte that has reached the terminal at `at`: its echo and answer go on the wire.
    void arrived(std::uint8_t byte, Clock::time_point at);

    TerminalSimulator& terminal_;
    Clock::duration byteTime_;
    Clock::duration adapterLatency_;
    WireClock toTerminal_;
    WireClock toPc_;
    UsbAdapter adapter_;
    std::deque<Timed> inbound_;  // on the wire to the terminal
    std::deque<Timed> outbound_; // on the wire to the PC (or to the adapter)
};

} // namespace hlsim
