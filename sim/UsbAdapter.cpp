/*
 * Delays bytes from the line as an adapter's latency timer and 62-byte packets do. take() fills
 * the open packet, flush() moves it into passed_ with the time it is passed on, and release()
 * hands out what is due.
 */
#include "sim/UsbAdapter.h"

namespace hlsim {

UsbAdapter::UsbAdapter(Clock::duration latency, Clock::time_point epoch) : latency_(latency), epoch_(epoch) {}

UsbAdapter::Clock::time_point UsbAdapter::tickAfter(Clock::time_point t) const
{
    if (t <= epoch_)
        return epoch_;
    // The time is rounded up to a tick: with epoch 0 and a latency of 16 ms, 20 ms gives 32 ms,
    // and 32 ms stays 32 ms.
    const auto ticks = (t - epoch_ + latency_ - Clock::duration(1)) / latency_;
    return epoch_ + ticks * latency_;
}

void UsbAdapter::flush(Clock::time_point t)
{
    for (std::uint8_t b : packet_)
        passed_.push_back({b, t});
    packet_.clear();
}

void UsbAdapter::take(std::uint8_t byte, Clock::time_point at)
{
    if (latency_ <= Clock::duration::zero()) {
        passed_.push_back({byte, at});
        return;
    }
    // A packet whose tick has already passed leaves at that tick before this byte opens a new one.
    if (!packet_.empty() && at >= packetTick_)
        flush(packetTick_);
    if (packet_.empty())
        packetTick_ = tickAfter(at);
    packet_.push_back(byte);
    if (packet_.size() >= kPacketBytes)
        flush(at);
}

std::vector<std::uint8_t> UsbAdapter::release(Clock::time_point now)
{
    if (!packet_.empty() && now >= packetTick_)
        flush(packetTick_);
    std::vector<std::uint8_t> out;
    while (!passed_.empty() && passed_.front().passedOn <= now) {
        out.push_back(passed_.front().byte);
        passed_.pop_front();
    }
    return out;
}

UsbAdapter::Clock::time_point UsbAdapter::nextRelease() const
{
    if (!passed_.empty())
        return passed_.front().passedOn;
    if (!packet_.empty())
        return packetTick_;
    return Clock::time_point::max();
}

} // namespace hlsim
