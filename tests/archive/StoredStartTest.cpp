// A row's start as the reader decodes it (German local time, TZ=Europe/Berlin): the stored
// text comes back byte for byte from the day and the clock second, the listing's day and time
// are cut from them, and the moment is the one the sums cut from, on ordinary days and on the
// days of the clock changes (29.03.2026: 02:00 to 03:00 skipped; 25.10.2026: 02:00 to 03:00
// shown twice).
#include "archive/StoredStart.h"

#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <string>

using archive::StoredStart;

namespace {

std::int64_t utc(int year, int month, int day, int hour, int minute = 0, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), QTimeZone::utc()).toSecsSinceEpoch();
}

} // namespace

TEST(StoredStartTest, DecodesAStoredStartOnceAndGivesItsTextBack)
{
    struct Case {
        const char* text;
        bool dayTotal;
        const char* listed; // day and time as the listing prints them
        QDate day;
        int clockSecond;
        std::int64_t moment;
        bool skipped;
    };
    const Case cases[] = {
        {"2026-11-10 08:15:09", false, "10.11.2026 08:15:09", {2026, 11, 10}, 8 * 3600 + 15 * 60 + 9, utc(2026, 11, 10, 7, 15, 9), false},
        {"2026-11-10 00:00:00", false, "10.11.2026 00:00:00", {2026, 11, 10}, 0, utc(2026, 11, 9, 23), false},
        {"2026-11-10 23:59:59", false, "10.11.2026 23:59:59", {2026, 11, 10}, 86399, utc(2026, 11, 10, 22, 59, 59), false},
        {"0001-01-01 00:00:01", false, "01.01.0001 00:00:01", {1, 1, 1}, 1, QDateTime(QDate(1, 1, 1), QTime(0, 0, 1)).toSecsSinceEpoch(), false},
        {"2026-11-10", true, "10.11.2026", {2026, 11, 10}, -1, utc(2026, 11, 9, 23), false},
        {"2026-03-29", true, "29.03.2026", {2026, 3, 29}, -1, utc(2026, 3, 28, 23), false},
        // Never written by a collection, which takes the clock's own times; another writer may.
        {"2026-03-29 02:30:00", false, "29.03.2026 02:30:00", {2026, 3, 29}, 9000, utc(2026, 3, 29, 1, 30), true},
        {"2026-03-29 03:00:00", false, "29.03.2026 03:00:00", {2026, 3, 29}, 10800, utc(2026, 3, 29, 1), false},
        // Both showings of 02:30 are stored alike: read as the first.
        {"2026-10-25 02:30:00", false, "25.10.2026 02:30:00", {2026, 10, 25}, 9000, utc(2026, 10, 25, 0, 30), false},
        {"2026-10-25 03:00:00", false, "25.10.2026 03:00:00", {2026, 10, 25}, 10800, utc(2026, 10, 25, 2), false},
    };
    records::LocalDayCutter days;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        StoredStart start;
        ASSERT_TRUE(StoredStart::Parse(c.text, c.dayTotal, &days, &start));
        EXPECT_EQ(start.day, c.day);
        EXPECT_EQ(start.clockSecond, c.clockSecond);
        EXPECT_EQ(start.event(), !c.dayTotal);
        EXPECT_EQ(start.moment, c.moment);
        EXPECT_EQ(start.skipped, c.skipped);
        EXPECT_EQ(start.text(), QString::fromLatin1(c.text));
        QByteArray listed;
        start.appendDay(&listed);
        if (start.event()) {
            listed += ' ';
            start.appendClock(&listed);
        }
        EXPECT_EQ(listed, c.listed);
        // A row written down in code decodes as the reader decodes it.
        EXPECT_EQ(StoredStart(c.text), start);
    }
}

TEST(StoredStartTest, RefusesWhatIsNoStoredStartAndLeavesTheStartAsItWas)
{
    const struct {
        const char* text;
        bool dayTotal;
    } refused[] = {
        {"2026-11-10", false},          {"2026-11-10 08:00:00", true}, {"2026-02-29 08:00:00", false},
        {"2026-11-10 24:00:00", false}, {"2026-11-10 08:60:00", false}, {"2026-11-10 08:00:60", false},
        {"2026-11-10T08:00:00", false}, {"2026/11/10 08:00:00", false}, {"2026-11-10 08.00.00", false},
        {"0000-11-10 08:00:00", false}, {"-026-11-10 08:00:00", false}, {"2026-11-10 08:00:0", false},
        {"2026-13-10", true},           {"2026-11-1x", true},          {"", true},
    };
    records::LocalDayCutter days;
    const StoredStart before("2026-01-02 03:04:05");
    for (const auto& r : refused) {
        SCOPED_TRACE(r.text);
        StoredStart start = before;
        EXPECT_FALSE(StoredStart::Parse(r.text, r.dayTotal, &days, &start));
        EXPECT_EQ(start, before);
    }
}

TEST(StoredStartTest, OrdersAsTheStoredTexts)
{
    const char* texts[] = {"2026-03-28 23:59:59", "2026-03-29", "2026-03-29 00:00:00", "2026-03-29 01:59:59",
                           "2026-03-29 02:30:00", "2026-03-29 03:00:00", "2026-03-30"};
    for (std::size_t i = 0; i + 1 < std::size(texts); ++i) {
        SCOPED_TRACE(texts[i]);
        EXPECT_TRUE(StoredStart(texts[i]) < StoredStart(texts[i + 1]));
        EXPECT_FALSE(StoredStart(texts[i + 1]) < StoredStart(texts[i]));
    }
}
