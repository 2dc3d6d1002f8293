#include "worktime/PersonDays.h"

#include "WorktimeRows.h"

#include <QDateTime>

#include <gtest/gtest.h>

using namespace worktimetest;

namespace {

std::string localText(std::int64_t seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds).toString("dd.MM. HH:mm").toStdString();
}

} // namespace

// A key event's time falls on the days the readout's sums give it, cut at local midnight,
// also where the day has 23 or 25 hours; where each day's work begins and ends follows.
TEST(PersonDaysTest, EventsAreCutAtLocalMidnightAlsoOnTheDaysOfAClockChange)
{
    const struct {
        const char* start;
        std::int64_t seconds;
        std::vector<std::pair<QDate, std::int64_t>> days; // seconds per day
        const char* firstBegins;                          // the first day's work
        const char* lastEnds;                             // the last day's work
    } cases[] = {
        // Ordinary days: ends exactly at midnight, and runs past it.
        {"2026-03-26 23:30:00", 30 * kMinute, {{{2026, 3, 26}, 30 * kMinute}}, "26.03. 23:30", "27.03. 00:00"},
        {"2026-03-26 23:30:00", 31 * kMinute, {{{2026, 3, 26}, 30 * kMinute}, {{2026, 3, 27}, kMinute}}, "26.03. 23:30",
         "27.03. 00:01"},
        // Into the night the clock goes forward, within it, and out of it.
        {"2026-03-28 23:30:00", kHour, {{{2026, 3, 28}, 30 * kMinute}, {{2026, 3, 29}, 30 * kMinute}}, "28.03. 23:30",
         "29.03. 00:30"},
        {"2026-03-29 01:30:00", kHour, {{{2026, 3, 29}, kHour}}, "29.03. 01:30", "29.03. 03:30"},
        {"2026-03-29 10:00:00", kHour, {{{2026, 3, 29}, kHour}}, "29.03. 10:00", "29.03. 11:00"},
        {"2026-03-29 22:30:00", 90 * kMinute, {{{2026, 3, 29}, 90 * kMinute}}, "29.03. 22:30", "30.03. 00:00"},
        {"2026-03-29 22:00:00", 3 * kHour, {{{2026, 3, 29}, 2 * kHour}, {{2026, 3, 30}, kHour}}, "29.03. 22:00",
         "30.03. 01:00"},
        // The night the clock goes back: 25 hours from midnight to midnight.
        {"2026-10-25 01:30:00", 2 * kHour, {{{2026, 10, 25}, 2 * kHour}}, "25.10. 01:30", "25.10. 02:30"},
        {"2026-10-25 10:00:00", kHour, {{{2026, 10, 25}, kHour}}, "25.10. 10:00", "25.10. 11:00"},
        {"2026-10-24 22:00:00", 27 * kHour, {{{2026, 10, 24}, 2 * kHour}, {{2026, 10, 25}, 25 * kHour}}, "24.10. 22:00",
         "26.10. 00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " + " + std::to_string(c.seconds) + " s");
        worktime::PersonDays days({}, {});
        days.add(Event(1, c.start, 1, c.seconds));
        days.finish();
        std::vector<std::pair<QDate, std::int64_t>> got;
        for (const auto& [date, work] : days.days()) {
            got.emplace_back(date, work.workedSeconds);
            EXPECT_EQ(work.keySeconds.at(1), work.workedSeconds);
        }
        EXPECT_EQ(got, c.days);
        ASSERT_FALSE(days.days().empty());
        const worktime::DayWork& first = days.days().begin()->second;
        const worktime::DayWork& last = days.days().rbegin()->second;
        ASSERT_TRUE(first.workStart && last.workEnd);
        EXPECT_EQ(localText(*first.workStart), c.firstBegins);
        EXPECT_EQ(localText(*last.workEnd), c.lastEnds);
        EXPECT_FALSE(first.carriedOver);
        if (days.days().size() > 1) {
            EXPECT_TRUE(last.carriedOver);
            EXPECT_EQ(last.firstStart, QTime(0, 0));
            EXPECT_FALSE(last.workStart); // no event began that day
        }
    }
}
