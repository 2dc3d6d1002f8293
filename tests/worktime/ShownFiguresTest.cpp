#include "worktime/ShownFigures.h"

#include "MonthSheets.h"
#include "WorktimeRows.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace worktimetest;
using worktime::SheetDay;
using worktime::ShownFigures;

// Two days of 5:25:45 against 8:00 each show 5:26 and -2:34 each: -5:08 together, where
// the exact seconds (-5:08:30) would read -5:09. A day's Ist is its exact seconds rounded
// once, however many keys they came from.
TEST(ShownFiguresTest, ADayRoundsEachFigureAndTheDifferenceFollows)
{
    const struct {
        std::vector<std::int64_t> activities;
        std::int64_t credited, target;
        worktime::ShownAmounts shown;
    } cases[] = {
        {{5 * kHour + 25 * kMinute + 45}, 0, 8 * kHour, {326, 0, 480, -154}},
        {{8 * kHour + 29}, 0, 8 * kHour, {480, 0, 480, 0}},
        {{8 * kHour + 30}, 0, 8 * kHour, {481, 0, 480, 1}},
        {{8 * kHour - 30}, 0, 8 * kHour, {480, 0, 480, 0}},
        {{8 * kHour - 31}, 0, 8 * kHour, {479, 0, 480, -1}},
        {{4 * kHour + 30, 4 * kHour + 30}, 0, 8 * kHour, {481, 0, 480, 1}}, // 8:01:00 exact
        {{4 * kHour + 15, 4 * kHour + 15}, 0, 8 * kHour, {481, 0, 480, 1}}, // 8:00:30 exact
        {{10 * 60 + 20, 10 * 60 + 20, 10 * 60 + 20}, 0, 0, {31, 0, 0, 31}}, // 31:00 exact, not 3 x 10
        {{}, 6 * kHour, 6 * kHour, {0, 360, 360, 0}},
        {{2 * kHour + 10 * kMinute}, 5 * kHour + 50 * kMinute, 8 * kHour, {130, 350, 480, 0}},
        {{90}, 0, 0, {2, 0, 0, 2}},
    };
    for (const auto& c : cases) {
        SheetDay day;
        day.activitySeconds = c.activities;
        for (const std::int64_t seconds : c.activities)
            day.workedSeconds += seconds;
        day.creditedSeconds = c.credited;
        day.targetSeconds = c.target;
        EXPECT_EQ(ShownFigures::OfDay(day), c.shown) << day.workedSeconds;
    }
    EXPECT_EQ(ShownFigures::Minutes(-30), -1);
    EXPECT_EQ(ShownFigures::Minutes(-29), 0);
}

// A day's keys share its Ist: whole minutes each, the minutes left to the largest rests, the
// earlier key first among equal ones; never more than the rounded sum.
TEST(ShownFiguresTest, ADaysIstIsDistributedOverItsKeysByTheLargestRest)
{
    const struct {
        std::vector<std::int64_t> seconds;
        std::vector<std::int64_t> minutes;
    } cases[] = {
        {{}, {}},
        {{90}, {2}},
        {{600, 0}, {10, 0}},
        {{29, 29}, {1, 0}},                                       // 58 s: one minute, to the first
        {{30, 30}, {1, 0}},                                       // 60 s
        {{4 * kHour + 15, 4 * kHour + 15}, {241, 240}},           // 8:00:30 reads 8:01
        {{4 * kHour + 29, 4 * kHour + 29}, {241, 240}},           // 8:00:58
        {{20, 20, 20}, {1, 0, 0}},
        {{59, 1, 30}, {1, 0, 1}},                                 // 90 s: the rests 59 and 30
        {{1, 59, 30}, {0, 1, 1}},
        {{0, 45, 0}, {0, 1, 0}},
        {{25, 25, 25, 25}, {1, 1, 0, 0}},                         // 100 s reads 2
        {{14 * 60 + 50, 9 * 60 + 50, 50}, {15, 10, 1}},           // 25:30 reads 26
        {{14 * 60 + 10, 9 * 60 + 10, 10}, {15, 9, 0}},            // 23:30 reads 24: equal rests
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.seconds));
        EXPECT_EQ(ShownFigures::Distribute(c.seconds), c.minutes);
    }
    // Over many splits of a few minutes: the parts add up to the rounded sum, none a minute off.
    for (std::int64_t a = 0; a < 180; a += 7)
        for (std::int64_t b = 0; b < 180; b += 11)
            for (std::int64_t k = 0; k < 90; k += 13) {
                const std::vector<std::int64_t> parts{a, b, k};
                const std::vector<std::int64_t> minutes = ShownFigures::Distribute(parts);
                EXPECT_EQ(std::accumulate(minutes.begin(), minutes.end(), std::int64_t{0}),
                          ShownFigures::Minutes(a + b + k))
                    << a << " " << b << " " << k;
                for (std::size_t i = 0; i < parts.size(); ++i)
                    EXPECT_LT(std::abs(minutes[i] * 60 - parts[i]), 60) << a << " " << b << " " << k;
            }
}

// A timesheet line's activities add up to its Ist, and "Summe" to the month's: Max's
// November of rounded seconds, 09.11. Büro 4:00:15 + Montage 4:00:15 = 8:00:30 reads 8:01
// (Büro 4:01, Montage 4:00), not 4:00 + 4:00.
TEST(ShownFiguresTest, AMonthsActivitiesAddUpToItsIst)
{
    const worktime::MonthSheet sheet = hltest::RoundingNovember();
    const worktime::ShownMonth shown = ShownFigures::OfMonth(sheet);
    for (const worktime::ShownDay& day : shown.days)
        EXPECT_EQ(std::accumulate(day.activities.begin(), day.activities.end(), std::int64_t{0}), day.amounts.worked);
    EXPECT_EQ(shown.days[8].activities, (std::vector<std::int64_t>{241, 240}));
    EXPECT_EQ(shown.days[8].amounts.worked, 481);
    EXPECT_EQ(std::accumulate(shown.sum.activities.begin(), shown.sum.activities.end(), std::int64_t{0}),
              shown.sum.amounts.worked);
    EXPECT_EQ(shown.sum.activities, (std::vector<std::int64_t>{30 * 60 + 53, 4 * 60}));
    EXPECT_EQ(shown.sum.amounts.worked, 34 * 60 + 53);
    EXPECT_EQ(shown.balanceAfter, 60 - (5 * 60 + 7));
    EXPECT_TRUE(shown.rounded);
}
