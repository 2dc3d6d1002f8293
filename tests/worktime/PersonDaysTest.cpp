#include "worktime/PersonDays.h"

#include "WorktimeRows.h"
#include "worktime/Hours.h"

#include <QDateTime>

#include <gtest/gtest.h>

using namespace worktimetest;

namespace {

std::string localText(std::int64_t seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds).toString("dd.MM. HH:mm").toStdString();
}

} // namespace

// A work period's key time belongs to the day it began, however far past midnight it runs
// (none of these is ended by "Aus"); one longer than 16 hours is cut at local midnight as the
// readout's sums cut it, also where the day has 23 or 25 hours. Where each day's work begins
// and ends follows.
TEST(PersonDaysTest, APeriodIsTheDayItBeganAndOneOver16HoursIsCutAtLocalMidnight)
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
        {"2026-03-26 23:30:00", 31 * kMinute, {{{2026, 3, 26}, 31 * kMinute}}, "26.03. 23:30", "27.03. 00:01"},
        // Into the night the clock goes forward, within it, and out of it.
        {"2026-03-28 23:30:00", kHour, {{{2026, 3, 28}, kHour}}, "28.03. 23:30", "29.03. 00:30"},
        {"2026-03-29 01:30:00", kHour, {{{2026, 3, 29}, kHour}}, "29.03. 01:30", "29.03. 03:30"},
        {"2026-03-29 10:00:00", kHour, {{{2026, 3, 29}, kHour}}, "29.03. 10:00", "29.03. 11:00"},
        {"2026-03-29 22:30:00", 90 * kMinute, {{{2026, 3, 29}, 90 * kMinute}}, "29.03. 22:30", "30.03. 00:00"},
        {"2026-03-29 22:00:00", 3 * kHour, {{{2026, 3, 29}, 3 * kHour}}, "29.03. 22:00", "30.03. 01:00"},
        // The night the clock goes back: 25 hours from midnight to midnight.
        {"2026-10-25 01:30:00", 2 * kHour, {{{2026, 10, 25}, 2 * kHour}}, "25.10. 01:30", "25.10. 02:30"},
        {"2026-10-25 10:00:00", kHour, {{{2026, 10, 25}, kHour}}, "25.10. 10:00", "25.10. 11:00"},
        // Over 16 hours: cut at midnight, on ordinary days and on both of a clock change.
        {"2026-03-26 23:30:00", 16 * kHour + 31 * kMinute, {{{2026, 3, 26}, 30 * kMinute}, {{2026, 3, 27}, 16 * kHour + kMinute}},
         "26.03. 23:30", "27.03. 16:01"},
        {"2026-03-28 20:00:00", 17 * kHour, {{{2026, 3, 28}, 4 * kHour}, {{2026, 3, 29}, 13 * kHour}}, "28.03. 20:00",
         "29.03. 14:00"},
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

// A work period, from the first key event after an "Aus" to its "Aus", is one day's line:
// its start, its "Aus" (after midnight for a night shift), its key time; the day it ends on
// has no line of its own. One longer than 16 hours is noted on its first day with its length.
TEST(PersonDaysTest, AWorkPeriodIsOneLineOfTheDayItBegan)
{
    const struct {
        const char* what;
        std::vector<archive::ArchiveRecord> rows;
        // per day: worked, first start, last end, open end, the long periods noted
        std::vector<std::string> days;
    } cases[] = {
        {"a night shift with a break",
         {Event(1, "2026-11-02 22:00:00", 1, 3 * kHour), Event(1, "2026-11-03 01:00:00", kBreak),
          Event(1, "2026-11-03 01:30:00", 2, 4 * kHour + 30 * kMinute), Event(1, "2026-11-03 06:00:00", kAus),
          Event(1, "2026-11-03 22:00:00", 1, 8 * kHour), Event(1, "2026-11-04 06:00:00", kAus)},
         {"02.11. 7:30 22:00-06:00", "03.11. 8:00 22:00-06:00"}},
        {"a night shift still running at the read",
         {Event(1, "2026-11-02 22:00:00", 1, 3 * kHour), Event(1, "2026-11-03 01:00:00", 2, 0, true)},
         {"02.11. 3:00 22:00- running"}},
        {"a night shift without \"Aus\" at the end of the rows",
         {Event(1, "2026-11-02 22:00:00", 1, 8 * kHour)},
         {"02.11. 8:00 22:00- open"}},
        {"a forgotten \"Aus\": 26 hours to the next one",
         {Event(1, "2026-11-02 08:00:00", 1, 24 * kHour), Event(1, "2026-11-03 08:00:00", 2, 2 * kHour),
          Event(1, "2026-11-03 10:00:00", kAus)},
         {"02.11. 16:00 08:00- open long 02.11. 08:00 26:00", "03.11. 10:00 00:00-10:00"}},
    };
    for (const auto& c : cases) {
        worktime::PersonDays days({}, {});
        for (const archive::ArchiveRecord& r : c.rows)
            days.add(r);
        days.finish();
        std::vector<std::string> got;
        for (const auto& [date, work] : days.days()) {
            std::string line = date.toString("dd.MM. ").toStdString() + worktime::Hours::Text(work.workedSeconds).toStdString() +
                               " " + (work.firstStart ? work.firstStart->toString("HH:mm").toStdString() : "") + "-" +
                               (work.lastEnd ? work.lastEnd->toString("HH:mm").toStdString() : "");
            if (work.openEnd)
                line += " open";
            if (!work.running.isEmpty())
                line += " running";
            for (const worktime::LongPeriod& p : work.longPeriods)
                line += " long " + localText(p.start).substr(0, 6) + " " + localText(p.start).substr(7) + " " +
                        worktime::Hours::Text(p.seconds).toStdString();
            got.push_back(line);
        }
        EXPECT_EQ(got, c.days) << c.what;
    }
}
