// A weekly plan as a line of text: what is read, what is refused and why, and the text a plan
// is shown with, which reads back as the same plan.
#include "worktime/WeekPlanText.h"

#include <gtest/gtest.h>

namespace {

using worktime::WeekPlanText;
using Week = WeekPlanText::Week;

// Seconds per hour; a Week holds seconds per day, Monday first.
constexpr std::int64_t kHour = 3600;

TEST(WeekPlanTextTest, ReadsDaysAndRangesWithTheirTargets)
{
    // Commas, spaces and the order of entries may vary, but Text always writes days from Monday on
    // and merges neighbouring days with equal targets into a range, so "Mo=8:00 Di=8:00 Mi=8:00"
    // reads back as "Mo-Mi=8:00". A wrapping range such as "So-Do" comes back split at the week's
    // end, and an all-zero week shows "keine".
    const struct {
        const char* text;
        Week seconds;
        const char* shown; // as Text writes the plan again
    } cases[] = {
        {"Mo-Do=8:00 Fr=6:00", {8 * kHour, 8 * kHour, 8 * kHour, 8 * kHour, 6 * kHour, 0, 0}, "Mo-Do=8:00 Fr=6:00"},
        {"Mo-Do=8:00, Fr=6:00", {8 * kHour, 8 * kHour, 8 * kHour, 8 * kHour, 6 * kHour, 0, 0}, "Mo-Do=8:00 Fr=6:00"},
        {"  Fr=6  Mo-Do=8 ", {8 * kHour, 8 * kHour, 8 * kHour, 8 * kHour, 6 * kHour, 0, 0}, "Mo-Do=8:00 Fr=6:00"},
        {"Mo=8:00 Di=8:00 Mi=8:00", {8 * kHour, 8 * kHour, 8 * kHour, 0, 0, 0, 0}, "Mo-Mi=8:00"},
        {"Mo-So=4:30", {16200, 16200, 16200, 16200, 16200, 16200, 16200}, "Mo-So=4:30"},
        {"So=24:00", {0, 0, 0, 0, 0, 0, 24 * kHour}, "So=24:00"},
        {"Mi=7:15 Sa=3:00", {0, 0, 26100, 0, 0, 3 * kHour, 0}, "Mi=7:15 Sa=3:00"},
        {"Mo-Fr=0:00", {}, "keine"},
        {"Di-Di=1:00", {0, kHour, 0, 0, 0, 0, 0}, "Di=1:00"},
        // A range that wraps the week: a night worker's shifts begin on the evening before.
        {"So-Do=8:00", {8 * kHour, 8 * kHour, 8 * kHour, 8 * kHour, 0, 0, 8 * kHour}, "Mo-Do=8:00 So=8:00"},
        {"Fr-Mo=8:00", {8 * kHour, 0, 0, 0, 8 * kHour, 8 * kHour, 8 * kHour}, "Mo=8:00 Fr-So=8:00"},
        {"Sa-Fr=2:00", {2 * kHour, 2 * kHour, 2 * kHour, 2 * kHour, 2 * kHour, 2 * kHour, 2 * kHour}, "Mo-So=2:00"},
    };
    for (const auto& c : cases) {
        Week seconds{};
        // Every day starts at -1, so an unnamed day passes only if Parse writes it to 0.
        seconds.fill(-1);
        QString error;
        ASSERT_TRUE(WeekPlanText::Parse(QString::fromLatin1(c.text), &seconds, &error)) << c.text << ": "
                                                                                        << error.toStdString();
        EXPECT_EQ(seconds, c.seconds) << c.text;
        EXPECT_EQ(WeekPlanText::Text(seconds), QString::fromLatin1(c.shown)) << c.text;
    }
}

TEST(WeekPlanTextTest, RefusesWhatIsNoPlanAndSaysWhy)
{
    // Every "keine Sollzeit" ends naming the days and the times a plan takes.
    const char* const expected = "(Tage Mo Di Mi Do Fr Sa So, Zeit H:MM bis 24:00)";
    // `error` is only the start of the message; the check uses startsWith.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"Mo=25:00", "\"Mo=25:00\" ist keine Sollzeit; erwartet z.B. \"Mo-Do=8:00 Fr=6:00\" "},
        {"Mo=-1:00", "\"Mo=-1:00\" ist keine Sollzeit; erwartet z.B. \"Mo-Do=8:00 Fr=6:00\" "},
        {"Mo=8:60", "\"Mo=8:60\" ist keine Sollzeit; erwartet z.B. \"Mo-Do=8:00 Fr=6:00\" "},
        {"Mon=8:00", "\"Mon=8:00\" ist keine Sollzeit; erwartet z.B. \"Mo-Do=8:00 Fr=6:00\" "},
        {"mo=8:00", "\"mo=8:00\" ist keine Sollzeit; erwartet z.B. \"Mo-Do=8:00 Fr=6:00\" "},
        {"Mo-Do 8:00", "\"Mo-Do\" ist keine Sollzeit; erwartet z.B. \"Mo-Do=8:00 Fr=6:00\" "},
        {"Mo=", "\"Mo=\" ist keine Sollzeit; erwartet z.B. \"Mo-Do=8:00 Fr=6:00\" "},
        {"So-Mi=8:00 Mo=6:00", "\"Mo=6:00\": Mo ist schon genannt."},
        {"Mo-Fr=8:00 Fr=6:00", "\"Fr=6:00\": Fr ist schon genannt."},
        {"Di=1 Mo-Mi=2", "\"Mo-Mi=2\": Di ist schon genannt."},
        {"", "Der Plan nennt keinen Tag; erwartet z.B. \"Mo-Do=8:00 Fr=6:00\"."},
        {" , ", "Der Plan nennt keinen Tag; erwartet z.B. \"Mo-Do=8:00 Fr=6:00\"."},
    };
    // The hour must lie from 0 to 24 and the minutes from 0 to 59, and day names are
    // case-sensitive and two letters long. A token without "=" is quoted alone, and any day named
    // twice is refused, even inside a range that wraps the week.
    for (const auto& c : cases) {
        Week seconds{};
        QString error;
        EXPECT_FALSE(WeekPlanText::Parse(QString::fromLatin1(c.text), &seconds, &error)) << c.text;
        const QString start = QString::fromLatin1(c.error);
        EXPECT_TRUE(error.startsWith(start)) << c.text << ": " << error.toStdString();
        // Only format errors must end with the hint; duplicate-day and empty-plan errors are
        // checked by their start alone.
        if (error.contains(QStringLiteral("keine Sollzeit"))) {
            EXPECT_TRUE(error.endsWith(QString::fromLatin1(expected))) << error.toStdString();
        }
    }
}

TEST(WeekPlanTextTest, EveryPlanReadsBackFromItsText)
{
    // Each weekday either free or one of three targets: every such week, 4^7 of them.
    const std::int64_t targets[] = {0, 8 * kHour, 6 * kHour + 30 * 60, 24 * kHour};
    // Each day takes two bits of `code`, so the 14 bits cover all 4^7 = 16384 weeks. For code 6
    // (binary 0110), Mo gets targets[2], 6:30, and Di gets targets[1], 8:00.
    for (int code = 0; code < (1 << 14); ++code) {
        Week week{};
        for (std::size_t d = 0; d < week.size(); ++d)
            week[d] = targets[(code >> (2 * d)) & 3];
        const QString text = WeekPlanText::Text(week);
        // Code 0 is the all-free week; only its text is checked.
        if (code == 0) {
            EXPECT_EQ(text, QStringLiteral("keine"));
            continue;
        }
        Week back{};
        QString error;
        ASSERT_TRUE(WeekPlanText::Parse(text, &back, &error)) << text.toStdString() << ": " << error.toStdString();
        // ASSERT stops the loop at the first mismatch rather than reporting thousands.
        ASSERT_EQ(back, week) << text.toStdString();
    }
}

} // namespace
