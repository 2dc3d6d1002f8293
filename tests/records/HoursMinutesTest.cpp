// Durations as "h:mm": whole minutes as they are, seconds rounded to the nearest minute.
#include "records/HoursMinutes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

// 29 s gives 0:00 and 30 s gives 0:01, so half a minute rounds up; 3599 s rounds to 60 minutes and
// carries into 1:00. Near the top of the range the text must keep every hour digit.
TEST(HoursMinutesTest, SecondsRoundToTheNearestMinute)
{
    const struct {
        std::uint64_t seconds;
        const char* text;
    } cases[] = {{0, "0:00"},        {1, "0:00"},        {29, "0:00"},
                 {30, "0:01"},       {90, "0:02"},       {3599, "1:00"},
                 {3600, "1:00"},     {3629, "1:00"},     {3630, "1:01"},
                 {40 * 3600 + 1770, "40:30"},            {600000, "166:40"},
                 {std::numeric_limits<std::uint64_t>::max() - 30, "5124095576030431:00"}};
    for (const auto& c : cases)
        EXPECT_EQ(records::FormatHoursMinutes(c.seconds), QString::fromLatin1(c.text)) << c.seconds;
}

// Minutes split into hours and two-digit minutes: 6005 = 100 × 60 + 5 gives 100:05, and the
// largest value leaves a remainder of 15.
TEST(HoursMinutesTest, WholeMinutesAreHoursAndTwoDigitMinutes)
{
    const struct {
        std::uint64_t minutes;
        const char* text;
    } cases[] = {{0, "0:00"}, {1, "0:01"}, {59, "0:59"}, {60, "1:00"}, {90, "1:30"}, {6005, "100:05"},
                 {std::numeric_limits<std::uint64_t>::max(), "307445734561825860:15"}};
    for (const auto& c : cases)
        EXPECT_EQ(records::MinutesAsHoursMinutes(c.minutes), QString::fromLatin1(c.text)) << c.minutes;
}

} // namespace
