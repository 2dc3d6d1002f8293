#pragma once
// The terminal clock's time as the user writes it, "DD.MM.YYYY HH:MM:SS" in local time: the
// one reader of that text for every command line, and the clock's range as it is shown.
#include <ctime>
#include <string_view>

namespace hl {

// The first and the last second TerminalTimeCanHold accepts, as the user reads them; the
// first ten characters are the day alone.
inline constexpr std::string_view kClockFirstText = "02.01.1970 00:00:00";
inline constexpr std::string_view kClockLastText = "19.09.2059 23:59:59";
inline constexpr std::string_view kClockFirstDay = kClockFirstText.substr(0, 10);
inline constexpr std::string_view kClockLastDay = kClockLastText.substr(0, 10);

// What ReadClockText made of a text.
struct ClockReading {
    enum Outcome {
        Read,      // a real day and time: `time` holds it
        Malformed, // not the form, or a field beyond its range (month 13, hour 24, minute 60)
        NoSuchDay, // the form, but a day the calendar does not have (31.04., 29.02.2027)
    };
    Outcome outcome = Malformed;
    // The date as written, for Read and NoSuchDay (the user is told which day is missing).
    int day = 0, month = 0, year = 0;
    // Local time, for Read.
    std::time_t time = 0;
};

// Reads "DD.MM.YYYY HH:MM:SS": day, month and hour of one or two digits, a year of four,
// minutes and seconds of two; blanks between date and time, and around the whole, are
// allowed; nothing else (no signs). Whether the terminal clock holds the time is the
// caller's question (TerminalTimeCanHold).
ClockReading ReadClockText(std::string_view text);

} // namespace hl
