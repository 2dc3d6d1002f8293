#pragma once
// What one person did on one calendar day, as the rows of the archive tell it: the facts the
// evaluation turns into a timesheet line and the checks look at.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

#include <cstdint>
#include <map>
#include <optional>

namespace worktime {

struct DayWork {
    std::map<int, std::int64_t> keySeconds; // key 1..20 -> seconds that day (events cut at midnight)
    std::int64_t workedSeconds = 0;         // their sum
    std::optional<QTime> firstStart;        // the first key time of the day (00:00 when carried over)
    std::optional<QTime> lastEnd;           // the "Aus" that ended the day's last key event
    std::optional<std::int64_t> workStart;  // the start of the first key event begun that day,
                                            // in seconds since the epoch
    std::optional<std::int64_t> workEnd;    // where the day's last key time ends, the same
    bool carriedOver = false;               // its first key time began the day before
    bool events = false;                    // it has key events (not day totals only)
    bool openEnd = false;                   // a key event begun that day was never followed by "Aus"
    QStringList running;                    // "NAME seit HH:MM" of key events still running at the read
};

} // namespace worktime
