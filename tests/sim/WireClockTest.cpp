#include "sim/WireClock.h"

#include <gtest/gtest.h>

using namespace hlsim;
using namespace std::chrono_literals;
using Clock = WireClock::Clock;

namespace {

const Clock::time_point t0 = Clock::time_point{} + 10s;
constexpr auto kByte = 1041666ns; // 9600 baud, 10 bits a byte

TEST(WireClockTest, AByteOnAnIdleWireArrivesOneByteTimeAfterItLeft)
{
    WireClock wire(kByte);
    EXPECT_EQ(wire.carry(t0), t0 + kByte);
    // Long after: timed from its own start, not from the byte before.
    EXPECT_EQ(wire.carry(t0 + 5s), t0 + 5s + kByte);
    // The first byte ever, also soon after the clock was made, is timed from its own start.
    WireClock fresh(kByte);
    EXPECT_EQ(fresh.carry(t0 + 100us), t0 + 100us + kByte);
}

TEST(WireClockTest, BytesHandedOverTogetherFollowBackToBackWithoutDrift)
{
    WireClock wire(kByte);
    // 258 bytes handed over at once, then one handed over late (the wire still busy):
    // each is due exactly one byte time after the one before.
    for (int i = 1; i <= 258; ++i)
        EXPECT_EQ(wire.carry(t0), t0 + i * kByte) << i;
    EXPECT_EQ(wire.carry(t0 + 100 * kByte), t0 + 259 * kByte);
    EXPECT_EQ(wire.busyUntil(), t0 + 259 * kByte);
}

TEST(WireClockTest, AnEchoedCommandByteTakesTwoByteTimes)
{
    // The line as the simulator models it: a command byte reaches the terminal one byte
    // time after the PC handed it over, its echo is back one byte time later, the answer
    // follows the last echo back to back.
    WireClock toTerminal(kByte), toPc(kByte);
    Clock::time_point pc = t0;
    for (int i = 0; i < 4; ++i) {
        const auto arrived = toTerminal.carry(pc);
        pc = toPc.carry(arrived); // the PC writes the next byte the moment the echo is there
    }
    EXPECT_EQ(pc, t0 + 8 * kByte);
    Clock::time_point last{};
    for (int i = 0; i < 258; ++i)
        last = toPc.carry(toTerminal.busyUntil());
    EXPECT_EQ(last, t0 + (8 + 258) * kByte);
}

TEST(WireClockTest, UnpacedWireIsImmediate)
{
    WireClock wire;
    EXPECT_EQ(wire.carry(t0), t0);
    EXPECT_EQ(wire.carry(t0), t0);
}

} // namespace
