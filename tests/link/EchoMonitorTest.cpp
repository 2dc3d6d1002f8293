#include "link/EchoMonitor.h"

#include <gtest/gtest.h>

#include <vector>

using namespace hl;
using namespace std::chrono_literals;

namespace {

TEST(EchoMonitorTest, TheLowerQuartileOfTheFirstEchoesDecidesOnce)
{
    using D = EchoMonitor::Duration;
    struct Case {
        const char* name;
        std::vector<D> echoes;
        bool slow;
    };
    const std::vector<D> lineRate(16, 2100us);
    std::vector<D> someLate = lineRate;
    for (int i = 0; i < 7; ++i)
        someLate[static_cast<std::size_t>(i * 2)] = 40ms; // a busy PC wakes late now and then
    std::vector<D> starved = lineRate;
    for (std::size_t i = 0; i < 10; ++i)
        starved[i] = 13ms; // most wake-ups late on a starved test machine
    const Case cases[] = {
        {"9600 baud line", lineRate, false},
        {"a starved PC", starved, false},
        {"a few late wake-ups", someLate, false},
        {"16 ms adapter", std::vector<D>(16, 16ms), true},
        {"adapter with a free-running timer", {3ms, 17ms, 9ms, 12ms, 14ms, 5ms, 10ms, 16ms}, true},
        {"just above the limit", std::vector<D>(5, EchoMonitor::kSlowAbove + 1us), true},
        {"too few to tell", {16ms, 16ms, 16ms}, false},
        {"none", {}, false},
    };
    for (const Case& c : cases) {
        EchoMonitor monitor;
        for (D echo : c.echoes)
            monitor.add(echo);
        EXPECT_EQ(monitor.judge(), c.slow) << c.name;
        EXPECT_FALSE(monitor.judge()) << c.name << ": said twice";
    }
}

TEST(EchoMonitorTest, FullAfterTheFirstSixteenEchoesWhichAloneCount)
{
    EchoMonitor monitor;
    for (int i = 0; i < EchoMonitor::kSamples - 1; ++i)
        monitor.add(16ms);
    EXPECT_FALSE(monitor.full());
    monitor.add(16ms);
    EXPECT_TRUE(monitor.full());
    for (int i = 0; i < 100; ++i)
        monitor.add(1ms); // later echoes do not water the judgement down
    EXPECT_EQ(monitor.typical(), 16ms);
    EXPECT_TRUE(monitor.judge());
    EXPECT_FALSE(monitor.full());
}

// Exchanges of a setup write (five command bytes, an answer of two) over a network server,
// as the PC times them: each echo and the answer, then the whole. A server that holds one
// echo of each command for the PC's delayed acknowledgement keeps the echoes' lower quartile
// and the answers quick; the exchanges show it. An adapter's timer behind the server slows
// every echo and the answer alike, which the echoes' judgement tells, not this.
TEST(EchoMonitorTest, HeldEchoesShowInTheWholeExchanges)
{
    using D = EchoMonitor::Duration;
    const D byte = std::chrono::duration_cast<D>(EchoMonitor::kByteTime);
    struct Case {
        const char* name;
        D echo, heldEcho, answer; // an echo's round trip, one held echo's, the answer's delay
        bool answersSlow, exchangesSlow;
    };
    const Case cases[] = {
        {"nodelay", 2 * byte + 200us, 2 * byte + 200us, 2 * byte + 300us, false, false},
        {"held answers", 2 * byte + 200us, 2 * byte + 200us, 40ms, true, true},
        {"one held echo per command", 2 * byte + 200us, 40ms, 2 * byte + 300us, false, true},
        {"an adapter's 16 ms timer", 16ms, 16ms, 16ms, false, false},
    };
    for (const Case& c : cases) {
        EchoMonitor monitor;
        for (int exchange = 0; exchange < EchoMonitor::kSamples; ++exchange) {
            D took{};
            for (int i = 0; i < 5; ++i) {
                const D echo = i == 0 ? c.heldEcho : c.echo;
                monitor.add(echo);
                took += echo;
            }
            monitor.addAnswer(c.answer, 2);
            monitor.addExchange(took + c.answer, 5, 2);
        }
        EXPECT_EQ(monitor.judgeAnswers(), c.answersSlow) << c.name;
        EXPECT_EQ(monitor.judgeExchanges(), c.exchangesSlow) << c.name;
        EXPECT_FALSE(monitor.judgeExchanges()) << c.name << ": said twice";
    }
}

} // namespace
