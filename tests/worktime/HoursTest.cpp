// Durations as payroll writes them: each of the three signs a figure can carry, rounded to
// the nearest minute the same way, and the text read back.
#include "worktime/Hours.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

using worktime::Hours;

// Each row pins one seconds value against all three forms, so they must round alike. Half a minute
// rounds away from zero (30 → 0:01, -30 → -0:01, 89 → 0:01, 90 → 0:02), and 3599 carries into the
// hour as 1:00. A value that rounds to zero shows no sign in any form, so -29 gives "0:00". The
// int64 extremes check that the magnitude of the most negative value still comes out whole.
TEST(HoursTest, EachFormRoundsAlikeAndCarriesItsSign)
{
    const struct {
        std::int64_t seconds;
        const char* text;      // Hours::Text: a minus only
        const char* sign;      // Hours::Signed: plus or minus
        const char* magnitude; // Hours::Magnitude: none
    } cases[] = {
        {0, "0:00", "0:00", "0:00"},
        {29, "0:00", "0:00", "0:00"},
        {-29, "0:00", "0:00", "0:00"},
        {30, "0:01", "+0:01", "0:01"},
        {-30, "-0:01", "-0:01", "0:01"},
        {89, "0:01", "+0:01", "0:01"},
        {90, "0:02", "+0:02", "0:02"},
        {8 * 3600, "8:00", "+8:00", "8:00"},
        {-90 * 60, "-1:30", "-1:30", "1:30"},
        {-45 * 60 - 29, "-0:45", "-0:45", "0:45"},
        {125 * 3600 + 5 * 60, "125:05", "+125:05", "125:05"},
        {3599, "1:00", "+1:00", "1:00"},
        // The most negative value has a magnitude too.
        {std::numeric_limits<std::int64_t>::min(), "-2562047788015215:30", "-2562047788015215:30",
         "2562047788015215:30"},
        {std::numeric_limits<std::int64_t>::max(), "2562047788015215:30", "+2562047788015215:30",
         "2562047788015215:30"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Hours::Text(c.seconds), QString::fromLatin1(c.text)) << c.seconds;
        EXPECT_EQ(Hours::Signed(c.seconds), QString::fromLatin1(c.sign)) << c.seconds;
        EXPECT_EQ(Hours::Magnitude(c.seconds), QString::fromLatin1(c.magnitude)) << c.seconds;
    }
}

// Accepts plain hours, a leading plus or minus and surrounding blanks: " 7:15 " gives 7·3600 +
// 15·60 = 26100. Minutes need two digits below 60. A sixth hour digit, a unit, a seconds field, a
// doubled sign or a comma all fail.
TEST(HoursTest, ParseTakesHoursWithOrWithoutMinutes)
{
    const struct {
        const char* text;
        bool ok;
        std::int64_t seconds;
    } parses[] = {{"8:00", true, 8 * 3600}, {"8", true, 8 * 3600},     {"-1:30", true, -90 * 60}, {"+1:30", true, 90 * 60},
                  {"0:05", true, 300},      {" 7:15 ", true, 26100},   {"99999:59", true, 99999 * 3600 + 59 * 60},
                  {"8:60", false, 0},       {"8:5", false, 0},         {"", false, 0},            {"8h", false, 0},
                  {"1:30:00", false, 0},    {"100000", false, 0},      {"--1", false, 0},         {"8,00", false, 0}};
    for (const auto& c : parses) {
        // Preset to -1 so that a parse reporting success without writing is caught; after a failed
        // parse the value is not looked at.
        std::int64_t seconds = -1;
        EXPECT_EQ(Hours::Parse(QString::fromLatin1(c.text), &seconds), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(seconds, c.seconds) << c.text;
        }
    }
}

TEST(HoursTest, EveryWholeMinuteReadsBackAsWritten)
{
    // Steps of 7 from -180 to 1800 minutes cover negative values and odd minutes across many
    // hours. ASSERT stops at the first text Parse cannot read back.
    for (std::int64_t minutes = -3 * 60; minutes <= 30 * 60; minutes += 7) {
        std::int64_t seconds = 0;
        ASSERT_TRUE(Hours::Parse(Hours::Text(minutes * 60), &seconds)) << minutes;
        EXPECT_EQ(seconds, minutes * 60);
    }
}

} // namespace
