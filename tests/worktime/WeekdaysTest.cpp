// The weekdays' short names: by number, by date and back.
#include "worktime/Weekdays.h"

#include <gtest/gtest.h>

namespace {

using worktime::Weekdays;

// Index 0 is Monday and 6 is Sunday; the dates are the consecutive days 02.11. to 08.11.2026.
TEST(WeekdaysTest, NamesByNumberAndByDate)
{
    const struct {
        int weekday;
        const char* name;
        QDate date; // a day of that weekday
    } days[] = {{0, "Mo", QDate(2026, 11, 2)}, {1, "Di", QDate(2026, 11, 3)}, {2, "Mi", QDate(2026, 11, 4)},
                {3, "Do", QDate(2026, 11, 5)}, {4, "Fr", QDate(2026, 11, 6)}, {5, "Sa", QDate(2026, 11, 7)},
                {6, "So", QDate(2026, 11, 8)}};
    QStringList all;
    for (const auto& d : days) {
        EXPECT_EQ(Weekdays::Short(d.weekday), QString::fromLatin1(d.name));
        EXPECT_EQ(Weekdays::Of(d.date), QString::fromLatin1(d.name)) << d.date.toString().toStdString();
        EXPECT_EQ(Weekdays::IndexOf(QString::fromLatin1(d.name)), d.weekday) << d.name;
        all << QString::fromLatin1(d.name);
    }
    // All lists the names in index order, and its size must equal kCount.
    EXPECT_EQ(Weekdays::All(), all);
    EXPECT_EQ(Weekdays::All().size(), Weekdays::kCount);
}

TEST(WeekdaysTest, AnythingElseIsNoWeekday)
{
    // An index outside 0 to 6 and an invalid date give an empty name.
    for (const int weekday : {-1, 7, 100})
        EXPECT_EQ(Weekdays::Short(weekday), QString()) << weekday;
    EXPECT_EQ(Weekdays::Of(QDate()), QString());
    // IndexOf accepts only the exact two-letter name: lower or upper case, a trailing space, one
    // letter or a full name all give -1.
    for (const char* name : {"", "mo", "MO", "Mon", "M", "Mo ", "Montag"})
        EXPECT_EQ(Weekdays::IndexOf(QString::fromLatin1(name)), -1) << '"' << name << '"';
}

} // namespace
