/*
 * Checks the conversion between time_t and the terminal's 32-bit clock value in local time. The
 * high 16 bits count half days and the low 16 bits count seconds within the half day. Value 0 is
 * the morning of 02.01.1970; an even high half is a morning and an odd one an afternoon. Each test
 * pins TZ, so the daylight-saving cases and the printed texts hold on any machine.
 */
#include "protocol/TerminalTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace hl;

namespace {
// Prints in the same form that ReadClockText reads, with two-digit fields, so the expected values
// can be written as plain text.
std::string format(std::time_t t)
{
    std::tm tm{};
    localtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%d.%m.%Y %H:%M:%S", &tm);
    return text;
}

class TerminalTimeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("TZ", "Europe/Berlin", 1);
        tzset();
    }
};
} // namespace

TEST_F(TerminalTimeTest, WorkedExamplesDecodeAndEncode)
{
    struct Case {
        TerminalTime value;
        int y, mo, d, h, mi, s;
        const char* text;
    };
    // For 0x56E5232D, the odd high half 0x56E5 is the afternoon of 15.06.2000, and the low half
    // 0x232D = 9005 seconds = 2:30:05 after noon, which gives 14:30:05.
    const Case cases[] = {
        {0x56E5232D, 2000, 6, 15, 14, 30, 5, "15.06.2000 14:30:05"},
        {0xA27057E4, 2026, 12, 6, 6, 15, 0, "06.12.2026 06:15:00"}, // H above 0x7FFF
        {0x00000000, 1970, 1, 2, 0, 0, 0, "02.01.1970 00:00:00"},
        {0xFFFFA8BF, 2059, 9, 19, 23, 59, 59, "19.09.2059 23:59:59"},
        {0x56E50000, 2000, 6, 15, 12, 0, 0, "15.06.2000 12:00:00"}, // odd H, S = 0
        {0x56E40000, 2000, 6, 15, 0, 0, 0, "15.06.2000 00:00:00"},  // even H, S = 0
    };
    for (const Case& c : cases) {
        const std::time_t t = LocalTime(c.y, c.mo, c.d, c.h, c.mi, c.s);
        EXPECT_EQ(format(TerminalTimeToTime(c.value)), c.text);
        EXPECT_EQ(TimeToTerminalTime(t), c.value) << c.text;
        EXPECT_TRUE(TerminalTimeCanHold(t)) << c.text;
    }
}

TEST_F(TerminalTimeTest, NoonStartsTheNextHalfDay)
{
    const TerminalTime before = TimeToTerminalTime(LocalTime(2026, 3, 10, 11, 59, 59));
    const TerminalTime noon = TimeToTerminalTime(LocalTime(2026, 3, 10, 12, 0, 0));
    EXPECT_EQ(before & 0xFFFF, 43199u);
    // 11:59:59 is 43199 seconds into the morning half, and a morning's half-day number is even.
    EXPECT_EQ((before >> 16) % 2, 0u);
    EXPECT_EQ(noon >> 16, (before >> 16) + 1);
    EXPECT_EQ(noon & 0xFFFF, 0u);
}

TEST_F(TerminalTimeTest, DaylightSavingDaysKeepTheirHalfDays)
{
    // 29.03.2026: clocks go 02:00 -> 03:00; 25.10.2026: 03:00 -> 02:00.
    struct Case {
        int day, month;
    };
    // Only hours that occur once on each day are tried: 2 o'clock is skipped in March and repeated
    // in October. The low half follows the wall clock, not the seconds actually elapsed since
    // midnight.
    for (Case c : {Case{29, 3}, Case{25, 10}}) {
        const TerminalTime midnight = TimeToTerminalTime(LocalTime(2026, c.month, c.day, 0, 0, 0));
        for (int hour : {0, 1, 3, 4, 11, 12, 13, 23}) {
            const std::time_t t = LocalTime(2026, c.month, c.day, hour, 30, 0);
            const TerminalTime v = TimeToTerminalTime(t);
            EXPECT_EQ(v >> 16, (midnight >> 16) + (hour >= 12 ? 1 : 0)) << c.day << "." << c.month << " " << hour;
            EXPECT_EQ(v & 0xFFFF, static_cast<unsigned>((hour % 12) * 3600 + 1800));
            // Decoding must return the same time_t, so the round trip holds on both changeover
            // days.
            EXPECT_EQ(TerminalTimeToTime(v), t);
        }
    }
}

TEST_F(TerminalTimeTest, RangeEnds)
{
    // These are the second before 02.01.1970 00:00:00, which is value 0, and the second after
    // 0xFFFFA8BF.
    EXPECT_FALSE(TerminalTimeCanHold(LocalTime(1970, 1, 1, 23, 59, 59)));
    EXPECT_FALSE(TerminalTimeCanHold(LocalTime(2059, 9, 20, 0, 0, 0)));
    EXPECT_TRUE(TerminalTimeCanHold(LocalTime(2059, 9, 19, 23, 59, 59)));
}

TEST_F(TerminalTimeTest, OverlongSecondsCarryAsTheCalendarDoes)
{
    // 43200 seconds in the morning half of 15.06.2000 decode to the following noon's hour 12.
    EXPECT_EQ(format(TerminalTimeToTime(0x56E4A8C0)), "15.06.2000 12:00:00");
    // 0xFFFF = 65535 seconds after the noon of 15.06.2000 is 18:12:15 later, which lands at
    // 06:12:15 the next morning.
    EXPECT_EQ(format(TerminalTimeToTime(0x56E5FFFF)), "16.06.2000 06:12:15");
}
