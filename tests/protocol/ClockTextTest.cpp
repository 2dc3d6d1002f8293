/*
 * Checks ReadClockText, which turns a "day.month.year hour:minute:second" text into a local
 * time_t, against LocalTime and against the terminal clock's range. Each test pins the time zone
 * first, so the parsed text and the expected LocalTime value follow the same rules on any machine.
 * A reading ends in one of three outcomes: a time was read, the text breaks the form or a field's
 * range, or the calendar has no such day.
 */
#include "protocol/ClockText.h"
#include "protocol/TerminalTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace hl;

namespace {
class ClockTextTest : public ::testing::Test {
protected:
    // SetUp runs before every test, and tzset makes the C library pick up the new TZ before any
    // conversion.
    void SetUp() override
    {
        setenv("TZ", "Europe/Berlin", 1);
        tzset();
    }
};
} // namespace

TEST_F(ClockTextTest, ReadsTheFormWithItsFreedoms)
{
    struct Case {
        const char* text;
        int y, mo, d, h, mi, s; // the local time it stands for
    };
    // Day, month and hour may have a single digit, and leading, trailing and tab whitespace is
    // allowed; 29.02.2028 passes because 2028 is a leap year.
    const Case cases[] = {
        {"06.12.2026 06:15:00", 2026, 12, 6, 6, 15, 0},
        {"6.1.2026 6:05:09", 2026, 1, 6, 6, 5, 9},
        {"  29.02.2028\t 23:59:59 ", 2028, 2, 29, 23, 59, 59},
        {"31.12.2099 00:00:00", 2099, 12, 31, 0, 0, 0}, // a real time, beyond the clock
    };
    for (const Case& c : cases) {
        const ClockReading r = ReadClockText(c.text);
        ASSERT_EQ(r.outcome, ClockReading::Read) << c.text;
        EXPECT_EQ(r.time, LocalTime(c.y, c.mo, c.d, c.h, c.mi, c.s)) << c.text;
    }
}

TEST_F(ClockTextTest, RefusesFieldsOutOfRangeMissingDaysAndEverythingMalformed)
{
    struct Case {
        const char* text;
        ClockReading::Outcome outcome;
    };
    constexpr auto M = ClockReading::Malformed, N = ClockReading::NoSuchDay;
    // The year needs exactly four digits and minute and second exactly two. 29.02.2100 is
    // NoSuchDay because a century year not divisible by 400 has no leap day, while 24:00:00 or 60
    // seconds are Malformed rather than carried over.
    const Case cases[] = {
        // Fields beyond their range.
        {"00.06.2000 10:00:00", M},
        {"32.06.2000 10:00:00", M},
        {"15.00.2000 10:00:00", M},
        {"15.13.2000 10:00:00", M},
        {"15.06.2000 24:00:00", M},
        {"15.06.2000 10:60:00", M},
        {"15.06.2000 10:00:60", M},
        // Days the calendar does not have.
        {"31.04.2026 10:00:00", N},
        {"29.02.2027 10:00:00", N},
        {"29.02.2100 10:00:00", N},
        {"31.02.2024 10:00:00", N},
        // Malformed.
        {"", M},
        {"15.06.2000", M},
        {"15.06.2000 10:00", M},
        {"15.06.00 10:00:00", M},
        {"15.06.20000 10:00:00", M},
        {"15.06.2000 10:0:00", M},
        {"15.06.2000 10:00:000", M},
        {"15.06.2000 10:00:00x", M},
        {"15.06.200010:00:00", M},
        {"115.06.2000 10:00:00", M},
        {"+5.06.2000 10:00:00", M},
        {"15/06/2000 10:00:00", M},
        {"15.06.2000 10.00.00", M},
        {"15.06.2000 -1:00:00", M},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadClockText(c.text).outcome, c.outcome) << '"' << c.text << '"';
    // A missing day is named as written, so the user is told which.
    const ClockReading missing = ReadClockText("31.04.2026 10:00:00");
    // Even with a NoSuchDay outcome, the reading keeps day, month and year as the numbers parsed,
    // without leading zeros.
    EXPECT_EQ(std::to_string(missing.day) + "." + std::to_string(missing.month) + "." + std::to_string(missing.year),
              "31.4.2026");
}

TEST_F(ClockTextTest, TheRangeTextsAreTheClocksEdges)
{
    const ClockReading first = ReadClockText(kClockFirstText);
    const ClockReading last = ReadClockText(kClockLastText);
    ASSERT_EQ(first.outcome, ClockReading::Read);
    ASSERT_EQ(last.outcome, ClockReading::Read);
    EXPECT_TRUE(TerminalTimeCanHold(first.time));
    EXPECT_TRUE(TerminalTimeCanHold(last.time));
    // One second past either edge must leave the range, so the two texts name exactly the first
    // and last seconds the clock can hold.
    EXPECT_FALSE(TerminalTimeCanHold(first.time - 1));
    EXPECT_FALSE(TerminalTimeCanHold(last.time + 1));
    // The last second encodes to a high half of 0xFFFF and a low half of 43199, the final second
    // of a half day, as the TerminalTime tests show for 11:59:59.
    EXPECT_EQ(TimeToTerminalTime(last.time), 0xFFFFA8BFu);
}
