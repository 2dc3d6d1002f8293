#pragma once
// The receive side of a USB-serial adapter, as the PC sees it: bytes that have arrived from
// the line are held in the adapter until its latency timer ticks or a USB packet is full,
// and only then passed on to the PC. With the usual default of 16 ms every echo of the
// protocol waits for a tick.
//
// The timer runs freely from `epoch` on, ticking every `latency`. A latency of zero holds
// nothing: every byte is passed on the moment it arrives.
//
// take() must be called in the order of arrival; nothing here reads the clock, so the
// model is exact and testable with made-up times.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace hlsim {

class UsbAdapter {
public:
    using Clock = std::chrono::steady_clock;
    // Data bytes in one full packet (64 bytes less the adapter's two status bytes).
    static constexpr std::size_t kPacketBytes = 62;

    UsbAdapter(Clock::duration latency = Clock::duration::zero(), Clock::time_point epoch = {});

    // A byte that has wholly arrived from the line at `at`.
    void take(std::uint8_t byte, Clock::time_point at);
    // Takes the bytes that the adapter has passed on to the PC by `now`, in order.
    std::vector<std::uint8_t> release(Clock::time_point now);
    // When release() next has something to give; time_point::max() when nothing is held.
    Clock::time_point nextRelease() const;

private:
    struct Held {
        std::uint8_t byte;
        Clock::time_point passedOn;
    };
    // The first tick at or after `t`.
    Clock::time_point tickAfter(Clock::time_point t) const;
    // Passes the bytes of the open packet on at `t`.
    void flush(Clock::time_point t);

    Clock::duration latency_;
    Clock::time_point epoch_;
    std::vector<std::uint8_t> packet_;  // held, not yet passed on
    Clock::time_point packetTick_{};    // the tick that passes the open packet on
    std::deque<Held> passed_;           // passed on at their time, not yet released
};

} // namespace hlsim
