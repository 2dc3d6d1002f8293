#include "archive/PersonSummary.h"

#include "records/DataImage.h"
#include "records/TimeSummary.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <cstdlib>
#include <tuple>
#include <ctime>

using archive::ArchiveRecord;
using archive::PersonSummary;

namespace {

struct Event {
    const char* start; // local "yyyy-MM-dd HH:mm:ss"
    int code;
    std::uint32_t seconds;
};

// The rows of one person, in start order, as the archive hands them over.
std::vector<ArchiveRecord> rowsOf(const std::vector<Event>& events)
{
    std::vector<ArchiveRecord> rows;
    for (const Event& e : events)
        rows.push_back({7, false, e.code, e.start, 0, e.code <= 20 ? QStringLiteral("Büro") : QString(), e.seconds,
                        QStringLiteral("r.hld"), false});
    return rows;
}

// The same events as a readout's sums take them.
std::vector<records::WorkEvent> workEventsOf(const std::vector<Event>& events)
{
    std::vector<records::WorkEvent> work;
    for (const Event& e : events)
        work.push_back({e.code,
                        static_cast<std::time_t>(
                            QDateTime::fromString(e.start, QStringLiteral("yyyy-MM-dd HH:mm:ss")).toSecsSinceEpoch()),
                        e.seconds});
    return work;
}

} // namespace

// A work period longer than 16 hours (each case here, none ended by "Aus" in time) is most
// likely a forgotten "Aus": its key time is cut as a readout's sums cut it.
TEST(PersonSummaryTest, APeriodOver16HoursSumsAsAReadoutAcrossMidnightAndTheClockChanges)
{
    // German local time: the sums cut at local midnight, on days of 23 and 25 hours too.
    qputenv("TZ", "Europe/Berlin");
    tzset();
    const struct {
        const char* what;
        std::vector<Event> events;
    } cases[] = {
        {"within days", {{"2026-03-02 08:00:00", 1, 3600}, {"2026-03-02 12:00:00", 0x35, 99}, {"2026-03-03 08:00:00", 2, 60}}},
        {"to midnight and past it", {{"2026-03-02 23:00:00", 1, 3600}, {"2026-03-03 23:30:00", 1, 3600}}},
        {"over days", {{"2026-03-02 20:00:00", 3, 3 * 86400}}},
        {"a day of 23 hours", {{"2026-03-29 00:30:00", 1, 3600}, {"2026-03-29 01:30:00", 1, 7200},
                               {"2026-03-29 22:00:00", 2, 7200}}},
        // 22 hours from 01:30 end at 00:30 the next day: the clock skipped an hour.
        {"past the skipped hour into the next day", {{"2026-03-29 01:30:00", 1, 22 * 3600}}},
        {"a day of 25 hours", {{"2026-10-25 01:30:00", 1, 3 * 3600}, {"2026-10-25 22:30:00", 2, 2 * 3600},
                               {"2026-10-25 23:00:00", 0x33, 0}}},
        {"the day before a clock change, over 16 hours", {{"2026-03-28 23:00:00", 1, 17 * 3600}}},
    };
    for (const auto& c : cases) {
        for (const auto period : {records::SummaryPeriod::Day, records::SummaryPeriod::Week}) {
            PersonSummary person({}, {});
            for (const ArchiveRecord& r : rowsOf(c.events))
                person.add(r);
            person.finish();
            const records::TimeSummary ours = person.summary(period);
            const records::TimeSummary theirs = records::TimeSummary::FromEvents(workEventsOf(c.events), period);
            ASSERT_EQ(ours.rows().size(), theirs.rows().size()) << c.what;
            for (std::size_t i = 0; i < ours.rows().size(); ++i) {
                const records::SummaryRow &a = ours.rows()[i], &b = theirs.rows()[i];
                EXPECT_EQ(a.start, b.start) << c.what;
                EXPECT_EQ(a.keySeconds, b.keySeconds) << c.what << " " << b.start.toString().toStdString();
                EXPECT_EQ(a.stateCounts, b.stateCounts) << c.what;
            }
            EXPECT_EQ(ours.totals().seconds, theirs.totals().seconds) << c.what;
        }
    }
}

// A work period, from the first key event after an "Aus" to its "Aus", counts whole on the
// day it began, also over a night of a clock change; one longer than 16 hours is cut at
// midnight. States count on their own day.
TEST(PersonSummaryTest, AWorkPeriodCountsOnTheDayItBegan)
{
    qputenv("TZ", "Europe/Berlin");
    tzset();
    using Sums = std::vector<std::tuple<QDate, int, std::uint64_t>>; // day, key, seconds
    const struct {
        const char* what;
        std::vector<Event> events;
        Sums sums;
        std::vector<std::pair<QDate, int>> aus; // "Aus" counted per day
    } cases[] = {
        {"a night shift",
         {{"2026-03-02 22:00:00", 1, 8 * 3600}, {"2026-03-03 06:00:00", 0x35, 0}},
         {{{2026, 3, 2}, 1, 8 * 3600}},
         {{{2026, 3, 3}, 1}}},
        {"two keys and a break over midnight",
         {{"2026-03-02 20:00:00", 1, 3 * 3600}, {"2026-03-02 23:00:00", 0x33, 0}, {"2026-03-02 23:30:00", 2, 5 * 3600},
          {"2026-03-03 04:30:00", 0x35, 0}},
         {{{2026, 3, 2}, 1, 3 * 3600}, {{2026, 3, 2}, 2, 5 * 3600}},
         {{{2026, 3, 3}, 1}}},
        {"the night the clock goes forward, no \"Aus\" yet",
         {{"2026-03-28 23:00:00", 1, 3 * 3600}},
         {{{2026, 3, 28}, 1, 3 * 3600}},
         {}},
        {"the night the clock goes back",
         {{"2026-10-24 22:00:00", 1, 9 * 3600}, {"2026-10-25 06:00:00", 0x35, 0}},
         {{{2026, 10, 24}, 1, 9 * 3600}},
         {{{2026, 10, 25}, 1}}},
        {"exactly 16 hours",
         {{"2026-03-02 14:00:00", 1, 16 * 3600}, {"2026-03-03 06:00:00", 0x35, 0}},
         {{{2026, 3, 2}, 1, 16 * 3600}},
         {{{2026, 3, 3}, 1}}},
        {"a second over 16 hours",
         {{"2026-03-02 14:00:00", 1, 16 * 3600 + 1}, {"2026-03-03 06:00:01", 0x35, 0}},
         {{{2026, 3, 2}, 1, 10 * 3600}, {{2026, 3, 3}, 1, 6 * 3600 + 1}},
         {{{2026, 3, 3}, 1}}},
        {"a forgotten \"Aus\": the evening's key runs into the next morning",
         {{"2026-03-02 08:00:00", 1, 24 * 3600}, {"2026-03-03 08:00:00", 2, 8 * 3600}, {"2026-03-03 16:00:00", 0x35, 0},
          {"2026-03-03 22:00:00", 1, 8 * 3600}, {"2026-03-04 06:00:00", 0x35, 0}},
         {{{2026, 3, 2}, 1, 16 * 3600}, {{2026, 3, 3}, 1, 8 * 3600 + 8 * 3600}, {{2026, 3, 3}, 2, 8 * 3600}},
         {{{2026, 3, 3}, 1}, {{2026, 3, 4}, 1}}},
    };
    for (const auto& c : cases) {
        PersonSummary person({}, {});
        for (const ArchiveRecord& r : rowsOf(c.events))
            person.add(r);
        person.finish();
        const records::TimeSummary sums = person.summary(records::SummaryPeriod::Day);
        Sums got;
        std::vector<std::pair<QDate, int>> aus;
        for (const records::SummaryRow& row : sums.rows()) {
            for (std::size_t k = 0; k < row.keySeconds.size(); ++k)
                if (row.keySeconds[k] > 0)
                    got.emplace_back(row.start, static_cast<int>(k) + 1, row.keySeconds[k]);
            if (const int n = row.stateCounts[static_cast<std::size_t>(records::SummaryState::Aus)])
                aus.emplace_back(row.start, n);
        }
        EXPECT_EQ(got, c.sums) << c.what;
        EXPECT_EQ(aus, c.aus) << c.what;
    }
}

TEST(PersonSummaryTest, RowsOfADayMetAgainAddUp)
{
    // Rows of one day that come apart (a day total between its events, a later readout's
    // row) count once each, on their day, and the bounds cut the days outside.
    PersonSummary person(QDate(2026, 3, 3), QDate(2026, 3, 4));
    for (const ArchiveRecord& r : rowsOf({{"2026-03-02 08:00:00", 1, 600},
                                          {"2026-03-03 08:00:00", 1, 600},
                                          {"2026-03-04 08:00:00", 1, 60},
                                          {"2026-03-03 09:00:00", 1, 1200},
                                          {"2026-03-05 08:00:00", 1, 60}}))
        person.add(r);
    person.finish();
    const records::TimeSummary sums = person.summary(records::SummaryPeriod::Day);
    ASSERT_EQ(sums.rows().size(), 2u);
    EXPECT_EQ(sums.rows()[0].start, QDate(2026, 3, 3));
    EXPECT_EQ(sums.rows()[0].keySeconds[0], 1800u);
    EXPECT_EQ(sums.rows()[1].keySeconds[0], 60u);
    EXPECT_EQ(person.firstDay(), QDate(2026, 3, 3));
    EXPECT_EQ(person.lastDay(), QDate(2026, 3, 4));
}
