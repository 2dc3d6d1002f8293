#pragma once
// Durations as payroll writes them: hours and minutes, "8:00", "-1:30", "124:05".
#include <QString>

#include <cstdint>

namespace worktime {

class Hours {
public:
    // Seconds as "H:MM", rounded to the nearest minute (half a minute up, away from zero);
    // a minus sign before a negative one.
    static QString Text(std::int64_t seconds);
    // "H:MM" or "H" (hours 0..99999, minutes 00..59, an optional sign) to seconds; false for
    // anything else.
    static bool Parse(const QString& text, std::int64_t* seconds);
};

} // namespace worktime
