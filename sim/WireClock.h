#pragma once
// One direction of a serial line: bytes leave one after the other, each taking one byte
// time, and a byte is there once its last bit has arrived.
//
// Deadlines are absolute: a byte that follows another at once is due exactly one byte time
// after it, however late the one before was handed on, so no slack adds up from byte to
// byte. A byte handed over while the wire is idle starts at once.
#include <algorithm>
#include <chrono>

namespace hlsim {

class WireClock {
public:
    using Clock = std::chrono::steady_clock;

    explicit WireClock(Clock::duration byteTime = Clock::duration::zero()) : byteTime_(byteTime) {}

    // A byte that is ready to go at `ready`: when it has wholly arrived at the other end.
    Clock::time_point carry(Clock::time_point ready)
    {
        busyUntil_ = std::max(ready, busyUntil_) + byteTime_;
        return busyUntil_;
    }

    // When the last byte handed over has arrived (the wire is free again).
    Clock::time_point busyUntil() const { return busyUntil_; }
    Clock::duration byteTime() const { return byteTime_; }

private:
    Clock::duration byteTime_;
    Clock::time_point busyUntil_{};
};

} // namespace hlsim
