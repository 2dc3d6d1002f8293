// Events cut into local days and stored clock times read as moments, in German local time
// (the tests run with TZ=Europe/Berlin), against moments written down in UTC: ordinary days,
// events across one and several midnights, the day of 23 hours when the clock skips from
// 02:00 to 03:00 (29.03.2026) and the day of 25 hours when it repeats 02:00 to 03:00
// (25.10.2026), starts in those hours, no length, an end exactly at midnight.
#include "records/LocalDayCutter.h"

#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using records::LocalDayCutter;

namespace {

constexpr std::int64_t kHour = 3600;

// Seconds since the epoch of a UTC time.
std::int64_t utc(int year, int month, int day, int hour, int minute = 0, int second = 0)
{
    // Expected moments are built in UTC, so they do not depend on TZ, which only the code under
    // test reads.
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), QTimeZone::utc()).toSecsSinceEpoch();
}

// Mirrors LocalDayCutter::Piece so that results can be kept by value and compared with a defaulted
// ==.
struct Piece {
    QDate day;
    std::int64_t begin;
    std::uint64_t seconds;
    bool operator==(const Piece&) const = default;
};

// Lets gtest print a differing piece as its date, start and length.
std::ostream& operator<<(std::ostream& out, const Piece& p)
{
    return out << p.day.toString(Qt::ISODate).toStdString() << " from " << p.begin << " for " << p.seconds;
}

// Collects pieces in the order the callback receives them, so the order is checked too.
std::vector<Piece> cut(LocalDayCutter& days, std::int64_t start, std::uint64_t seconds)
{
    std::vector<Piece> pieces;
    days.cut(start, seconds, [&](const LocalDayCutter::Piece& p) { pieces.push_back({p.day, p.begin, p.seconds}); });
    return pieces;
}

struct CutCase {
    const char* what;
    std::int64_t start;
    std::uint64_t seconds;
    std::vector<Piece> pieces;
};

// In Berlin midnight is 23:00 UTC in winter and 22:00 UTC in summer. So 28.03 23:00 UTC opens
// 29.03, whose next midnight is 29.03 22:00 UTC, 23 hours later; 24.10 22:00 UTC opens 25.10,
// which ends at 25.10 23:00 UTC, 25 hours later.
const std::vector<CutCase> kCuts = {
    {"an ordinary day", utc(2026, 11, 10, 7), kHour, {{{2026, 11, 10}, utc(2026, 11, 10, 7), kHour}}},
    {"across midnight", utc(2026, 11, 10, 22), 2 * kHour,
     {{{2026, 11, 10}, utc(2026, 11, 10, 22), kHour}, {{2026, 11, 11}, utc(2026, 11, 10, 23), kHour}}},
    {"across several days", utc(2026, 11, 10, 21), 50 * kHour,
     {{{2026, 11, 10}, utc(2026, 11, 10, 21), 2 * kHour},
      {{2026, 11, 11}, utc(2026, 11, 10, 23), 24 * kHour},
      {{2026, 11, 12}, utc(2026, 11, 11, 23), 24 * kHour}}},
    {"the day of 23 hours, midnight to midnight and one hour on", utc(2026, 3, 28, 23), 24 * kHour,
     {{{2026, 3, 29}, utc(2026, 3, 28, 23), 23 * kHour}, {{2026, 3, 30}, utc(2026, 3, 29, 22), kHour}}},
    {"the day of 25 hours, midnight to midnight and one hour on", utc(2026, 10, 24, 22), 26 * kHour,
     {{{2026, 10, 25}, utc(2026, 10, 24, 22), 25 * kHour}, {{2026, 10, 26}, utc(2026, 10, 25, 23), kHour}}},
    {"over the hour the clock skips", utc(2026, 3, 29, 0, 30), 2 * kHour,
     {{{2026, 3, 29}, utc(2026, 3, 29, 0, 30), 2 * kHour}}},
    // 02:30 by the clock read as LocalDayCutter::momentOf puts it: 03:30 summer time.
    {"from inside the skipped hour past midnight", utc(2026, 3, 29, 1, 30), 21 * kHour,
     {{{2026, 3, 29}, utc(2026, 3, 29, 1, 30), 20 * kHour + 30 * 60}, {{2026, 3, 30}, utc(2026, 3, 29, 22), 30 * 60}}},
    {"from the first 02:30 of the repeated hour past midnight", utc(2026, 10, 25, 0, 30), 23 * kHour + 30 * 60,
     {{{2026, 10, 25}, utc(2026, 10, 25, 0, 30), 22 * kHour + 30 * 60}, {{2026, 10, 26}, utc(2026, 10, 25, 23), kHour}}},
    {"from the second 02:30 of the repeated hour", utc(2026, 10, 25, 1, 30), 21 * kHour + 30 * 60,
     {{{2026, 10, 25}, utc(2026, 10, 25, 1, 30), 21 * kHour + 30 * 60}}},
    {"of no length", utc(2026, 11, 10, 11), 0, {{{2026, 11, 10}, utc(2026, 11, 10, 11), 0}}},
    {"of no length at midnight", utc(2026, 11, 10, 23), 0, {{{2026, 11, 11}, utc(2026, 11, 10, 23), 0}}},
    {"ending exactly at midnight", utc(2026, 11, 10, 22), kHour, {{{2026, 11, 10}, utc(2026, 11, 10, 22), kHour}}},
    {"ending exactly at the midnight after the day of 25 hours", utc(2026, 10, 25, 22), kHour,
     {{{2026, 10, 25}, utc(2026, 10, 25, 22), kHour}}},
    {"beginning exactly at midnight", utc(2026, 11, 10, 23), kHour, {{{2026, 11, 11}, utc(2026, 11, 10, 23), kHour}}},
};

} // namespace

// Each case is cut by a new cutter and by one reused through all cases, forwards and then
// backwards, so whatever the reused cutter keeps between calls must give the same pieces in either
// order.
TEST(LocalDayCutterTest, CutsAtLocalMidnightOnOrdinaryDaysAndOnTheDaysOfAClockChange)
{
    LocalDayCutter kept; // handed the cases one after another: the day kept from the case before must not leak
    for (const CutCase& c : kCuts) {
        SCOPED_TRACE(c.what);
        LocalDayCutter fresh;
        EXPECT_EQ(cut(fresh, c.start, c.seconds), c.pieces);
        EXPECT_EQ(cut(kept, c.start, c.seconds), c.pieces);
        // dayOf of a start is the day of its first piece, also for a start exactly at midnight.
        EXPECT_EQ(kept.dayOf(c.start), c.pieces.front().day);
    }
    for (auto c = kCuts.rbegin(); c != kCuts.rend(); ++c) {
        SCOPED_TRACE(std::string(c->what) + ", backwards");
        EXPECT_EQ(cut(kept, c->start, c->seconds), c->pieces);
    }
}

TEST(LocalDayCutterTest, ReadsAClockTimeAsTheMomentItNames)
{
    struct Case {
        const char* what;
        QDate day;
        QTime clock;
        bool shown;          // false: the clock never shows it
        std::int64_t moment; // what momentOf gives, shown or not
    };
    // momentOf reports whether the clock shows the time and fills a moment either way: 02:30 on
    // 29.03 never shows and maps to 01:30 UTC, 03:30 summer time; 02:30 on 25.10 shows twice and
    // maps to its first showing, 00:30 UTC.
    const Case cases[] = {
        {"an ordinary day", {2026, 11, 10}, {8, 0}, true, utc(2026, 11, 10, 7)},
        {"a summer day", {2026, 7, 1}, {23, 59, 59}, true, utc(2026, 7, 1, 21, 59, 59)},
        {"the last second before the skipped hour", {2026, 3, 29}, {1, 59, 59}, true, utc(2026, 3, 29, 0, 59, 59)},
        {"inside the skipped hour", {2026, 3, 29}, {2, 30}, false, utc(2026, 3, 29, 1, 30)},
        {"the first second after the skipped hour", {2026, 3, 29}, {3, 0}, true, utc(2026, 3, 29, 1)},
        {"inside the repeated hour: its first showing", {2026, 10, 25}, {2, 30}, true, utc(2026, 10, 25, 0, 30)},
        {"the first second after the repeated hour", {2026, 10, 25}, {3, 0}, true, utc(2026, 10, 25, 2)},
        {"late on the day of 25 hours", {2026, 10, 25}, {23, 0}, true, utc(2026, 10, 25, 22)},
    };
    LocalDayCutter kept;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LocalDayCutter fresh;
        for (LocalDayCutter* days : {&kept, &fresh}) {
            // Reset for each cutter, so a moment left unset cannot pass on the previous cutter's
            // value.
            std::int64_t moment = 0;
            // Seconds of the day: 08:00 gives 28800.
            EXPECT_EQ(days->momentOf(c.day, c.clock.msecsSinceStartOfDay() / 1000, &moment), c.shown);
            EXPECT_EQ(moment, c.moment);
        }
    }
}

// Only the two days on which the clock changes are not ordinary; the days next to them are.
TEST(LocalDayCutterTest, KnowsTheDaysOfAClockChange)
{
    LocalDayCutter days;
    EXPECT_TRUE(days.ordinary({2026, 3, 28}));
    EXPECT_FALSE(days.ordinary({2026, 3, 29}));
    EXPECT_TRUE(days.ordinary({2026, 3, 30}));
    EXPECT_FALSE(days.ordinary({2026, 10, 25}));
    EXPECT_TRUE(days.ordinary({2026, 10, 26}));
}
