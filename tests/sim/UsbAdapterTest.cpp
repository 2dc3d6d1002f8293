#include "sim/UsbAdapter.h"

#include <gtest/gtest.h>

using namespace hlsim;
using namespace std::chrono_literals;
using Clock = UsbAdapter::Clock;
using Bytes = std::vector<std::uint8_t>;

namespace {

const Clock::time_point epoch = Clock::time_point{} + 100s;

TEST(UsbAdapterTest, HeldUntilTheNextTick)
{
    UsbAdapter adapter(16ms, epoch);
    EXPECT_EQ(adapter.nextRelease(), Clock::time_point::max());
    adapter.take(0x0E, epoch + 2ms);
    EXPECT_EQ(adapter.nextRelease(), epoch + 16ms);
    EXPECT_TRUE(adapter.release(epoch + 15ms).empty());
    adapter.take(0x60, epoch + 15ms); // joins the same packet
    EXPECT_EQ(adapter.release(epoch + 16ms), (Bytes{0x0E, 0x60}));
    EXPECT_EQ(adapter.nextRelease(), Clock::time_point::max());

    // The timer runs freely: a byte just after a tick waits nearly a whole period, a byte
    // on a tick goes at once.
    adapter.take(0x01, epoch + 32ms + 1us);
    EXPECT_EQ(adapter.nextRelease(), epoch + 48ms);
    adapter.take(0x02, epoch + 64ms); // after the tick that passed 01 on
    EXPECT_EQ(adapter.release(epoch + 64ms), (Bytes{0x01, 0x02}));
}

TEST(UsbAdapterTest, AFullPacketGoesAtOnce)
{
    // Bytes faster than the ticks (115200 baud): a full packet passes before the tick.
    UsbAdapter fast(16ms, epoch);
    Clock::time_point at = epoch + 1ms;
    for (std::size_t i = 0; i < UsbAdapter::kPacketBytes + 5; ++i) {
        at += 87us;
        fast.take(static_cast<std::uint8_t>(i), at);
    }
    EXPECT_EQ(fast.release(at).size(), UsbAdapter::kPacketBytes);
    EXPECT_EQ(fast.nextRelease(), epoch + 16ms);
    EXPECT_EQ(fast.release(epoch + 16ms).size(), 5u);
}

TEST(UsbAdapterTest, NoLatencyHoldsNothing)
{
    UsbAdapter adapter;
    adapter.take(0xAA, epoch + 3ms);
    EXPECT_EQ(adapter.nextRelease(), epoch + 3ms);
    EXPECT_TRUE(adapter.release(epoch + 2ms).empty());
    EXPECT_EQ(adapter.release(epoch + 3ms), Bytes{0xAA});
}

} // namespace
