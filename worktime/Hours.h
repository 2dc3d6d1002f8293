#pragma once
// Durations as payroll writes them: hours and minutes, "8:00", "-1:30", "+2:15", "124:05";
// every form rounds to the nearest minute, half a minute away from zero, and spells the
// hours and minutes as records::MinutesAsHoursMinutes does. Which sign a figure carries is
// the caller's choice: a plain duration none, a balance its minus, a difference both.
#include <QString>

#include <cstdint>

namespace worktime {

class Hours {
public:
    // "H:MM", a minus sign before a negative one that rounds to a minute: "-1:30", "0:00".
    static QString Text(std::int64_t seconds);
    // A difference or balance with its sign either way: "+1:30", "-0:45"; "0:00" when it
    // rounds to no minute.
    static QString Signed(std::int64_t seconds);
    // "H:MM" of the magnitude alone: -90 min "1:30".
    static QString Magnitude(std::int64_t seconds);

    // "H:MM" or "H" (hours 0..99999, minutes 00..59, an optional sign) to seconds; false for
    // anything else.
    static bool Parse(const QString& text, std::int64_t* seconds);
};

} // namespace worktime
