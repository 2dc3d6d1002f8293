/*
 * Moves bytes between the PC and the terminal simulator on two wire clocks. handOver stamps each
 * PC byte with its arrival time in inbound_. advance hands due bytes to the terminal through
 * arrived, which stamps its echoes and answer bytes into outbound_, and passes due outbound bytes
 * through the adapter to the PC. nextDeadline and WaitBefore tell the transport how long it may
 * sleep between advance calls.
 */
#include "sim/PacedLine.h"

#include <algorithm>

namespace hlsim {

PacedLine::PacedLine(TerminalSimulator& terminal, Clock::duration byteTime, Clock::duration adapterLatency)
    : terminal_(terminal), byteTime_(byteTime), adapterLatency_(adapterLatency)
{
}

void PacedLine::reset(Clock::time_point now)
{
    toTerminal_ = WireClock(byteTime_);
    toPc_ = WireClock(byteTime_);
    adapter_ = UsbAdapter(adapterLatency_, now);
    inbound_.clear();
    outbound_.clear();
}

void PacedLine::handOver(const std::uint8_t* bytes, std::size_t count, Clock::time_point at)
{
    // Carrying the bytes one after another lets the clock space them, so a burst handed over at
    // once still arrives one byte time apart.
    for (std::size_t i = 0; i < count; ++i)
        inbound_.push_back({toTerminal_.carry(at), bytes[i]});
}

void PacedLine::arrived(std::uint8_t byte, Clock::time_point at)
{
    const TerminalSimulator::Reply reply = terminal_.receiveReply(byte);
    // The terminal turns a byte round at once: its echo leaves the moment it has arrived.
    for (std::uint8_t e : reply.echo)
        outbound_.push_back({toPc_.carry(at), e});
    if (reply.answer.empty())
        return;
    const Faults faults = terminal_.faults();
    // With no piece fault the piece is the whole answer, so no gap is ever inserted.
    const std::size_t piece =
        faults.pieceSize > 0 ? static_cast<std::size_t>(faults.pieceSize) : reply.answer.size();
    Clock::time_point ready = at;
    for (std::size_t i = 0; i < reply.answer.size(); ++i) {
        // With pieceSize 4 and a 10-byte answer, bytes 4 and 8 start pieceGapMs after the previous
        // piece has wholly left the wire.
        if (i > 0 && i % piece == 0)
            ready = toPc_.busyUntil() + std::chrono::milliseconds(faults.pieceGapMs);
        outbound_.push_back({toPc_.carry(ready), reply.answer[i]});
    }
}

void PacedLine::advance(Clock::time_point now, std::vector<std::uint8_t>* toPc)
{
    // In the order of the deadlines, so that an echo that a late wake-up finds due is
    // handed on before the bytes scheduled after it.
    for (;;) {
        const bool in = !inbound_.empty() && inbound_.front().at <= now;
        const bool out = !outbound_.empty() && outbound_.front().at <= now;
        // On a tie the inbound byte goes first, so the echo it schedules is ordered against
        // already queued outbound bytes by this same loop.
        if (in && (!out || inbound_.front().at <= outbound_.front().at)) {
            const Timed t = inbound_.front();
            inbound_.pop_front();
            arrived(t.byte, t.at);
        } else if (out) {
            adapter_.take(outbound_.front().byte, outbound_.front().at);
            outbound_.pop_front();
        } else {
            break;
        }
    }
    const std::vector<std::uint8_t> released = adapter_.release(now);
    toPc->insert(toPc->end(), released.begin(), released.end());
}

PacedLine::Clock::time_point PacedLine::nextDeadline() const
{
    Clock::time_point next = adapter_.nextRelease();
    if (!inbound_.empty())
        next = std::min(next, inbound_.front().at);
    if (!outbound_.empty())
        next = std::min(next, outbound_.front().at);
    return next;
}

timespec* PacedLine::WaitBefore(Clock::time_point next, timespec* storage)
{
    constexpr std::chrono::microseconds kPolledBeforeDeadline{100};
    if (next == Clock::time_point::max())
        return nullptr;
    // Clamped at zero, so a deadline already passed or less than 100 us away gives a zero timeout
    // and the poll returns at once.
    const auto left = std::max(next - Clock::now() - kPolledBeforeDeadline, Clock::duration::zero());
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
    storage->tv_sec = static_cast<time_t>(ns / 1'000'000'000);
    storage->tv_nsec = static_cast<long>(ns % 1'000'000'000);
    return storage;
}

} // namespace hlsim
