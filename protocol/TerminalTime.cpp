/*
 * Converts between the terminal's 32-bit clock value and time_t, and checks calendar dates. The
 * high 16 bits of the value count half-days, and the low 16 bits count seconds within that
 * half-day. The 4 bytes go little-endian, lowest first. LocalTime builds every local time, both
 * for TerminalTimeToTime and for the 06:00 or 18:00 anchor that TimeToTerminalTime divides.
 */
#include "protocol/TerminalTime.h"

namespace hl {

std::time_t LocalTime(int year, int month, int day, int hour, int minute, int second)
{
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // A value of -1 lets mktime decide whether daylight saving time applies on that date.
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

bool DateExists(int year, int month, int day)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1)
        return false;
    // This is the Gregorian leap rule: 2000 is a leap year, 1900 and 2100 are not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

std::array<std::uint8_t, 4> TerminalTimeBytes(TerminalTime value)
{
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}

TerminalTime TerminalTimeFromBytes(const std::uint8_t* bytes)
{
    return static_cast<TerminalTime>(bytes[0]) | static_cast<TerminalTime>(bytes[1]) << 8 |
           static_cast<TerminalTime>(bytes[2]) << 16 | static_cast<TerminalTime>(bytes[3]) << 24;
}

std::time_t TerminalTimeToTime(TerminalTime value)
{
    const std::uint32_t h = value >> 16;
    const std::uint32_t s = value & 0xFFFF;
    // 06:00 UTC (even H) or 18:00 UTC (odd H) of the date keeps the local date right for
    // every zone strictly between UTC-6 and UTC+6.
    const std::time_t anchor = static_cast<std::time_t>(h + 2) * 43200 + 21600;
    std::tm date{};
    localtime_r(&anchor, &date);
    // An odd h is the second half of the day, so 12 hours are added. s / 3600 is the hour within
    // the half.
    const int hour = static_cast<int>(s / 3600) + ((h & 1) ? 12 : 0);
    return LocalTime(date.tm_year + 1900, date.tm_mon + 1, date.tm_mday, hour,
                     static_cast<int>((s % 3600) / 60), static_cast<int>(s % 60));
}

TerminalTime TimeToTerminalTime(std::time_t t)
{
    std::tm f{};
    localtime_r(&t, &f);
    const std::time_t anchor =
        LocalTime(f.tm_year + 1900, f.tm_mon + 1, f.tm_mday, f.tm_hour < 12 ? 6 : 18, 0, 0);
    // Dividing the anchor by 43200 gives h + 2. For example, 02.01.1970 14:30:05 at UTC gives an
    // anchor of 151200 and q = 3, so v = 65536 + 2 × 3600 + 30 × 60 + 5 = 74541.
    const std::int64_t q = static_cast<std::int64_t>(anchor) / 43200;
    const std::int64_t v = (q - 2) * 65536 + (f.tm_hour % 12) * 3600 + f.tm_min * 60 + f.tm_sec;
    return static_cast<TerminalTime>(v);
}

bool TerminalTimeCanHold(std::time_t t)
{
    // The bounds are the same day and time as kClockFirstText and kClockLastText, read as local
    // time.
    return t >= LocalTime(1970, 1, 2, 0, 0, 0) && t <= LocalTime(2059, 9, 19, 23, 59, 59);
}

} // namespace hl
