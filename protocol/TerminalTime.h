#pragma once
// The terminal's packed clock value and its conversions to and from calendar time.
//
// TerminalTime, unsigned 32 bits: the high 16 bits are the half-day number H
// (2 x days since 1970-01-02, plus 1 from noon on), the low 16 bits the seconds since
// the start of that half-day (0..43199). Range 02.01.1970 00:00:00 .. 19.09.2059 23:59:59.
// Both conversions work in the system's local time zone (the terminal knows none).
#include <array>
#include <cstdint>
#include <ctime>

namespace hl {

using TerminalTime = std::uint32_t;

// Decodes a terminal value into a calendar time. A low half of 43200 or more carries
// its surplus hours into the next day, as the calendar does.
std::time_t TerminalTimeToTime(TerminalTime value);

// Encodes a calendar time. Only meaningful where TerminalTimeCanHold(t) is true.
TerminalTime TimeToTerminalTime(std::time_t t);

// Whether t lies between 02.01.1970 00:00:00 and 19.09.2059 23:59:59 local time.
bool TerminalTimeCanHold(std::time_t t);

// The byte order of a TerminalTime on the line and in transfer areas: lowest byte first.
std::array<std::uint8_t, 4> TerminalTimeBytes(TerminalTime value);
TerminalTime TerminalTimeFromBytes(const std::uint8_t* bytes);

// Whether the calendar has this day: month 1..12, day 1..the month's length (29.02. only in
// a leap year). Years are Gregorian.
bool DateExists(int year, int month, int day);

// Builds a calendar time from local fields, daylight-saving state left to the system.
// Out-of-range fields carry over as mktime carries them (31.02. becomes 03.03.).
std::time_t LocalTime(int year, int month, int day, int hour, int minute, int second);

} // namespace hl
