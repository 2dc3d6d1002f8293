#pragma once
// What one person did on one day of the working-time book, as the rows of the archive tell
// it: the work periods begun that day (PersonDays), the facts the evaluation turns into a
// timesheet line and the checks look at.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace worktime {

// A work period longer than 16 hours begun that day (WorkPeriods): its key time is cut at
// midnight, and the day is flagged.
struct LongPeriod {
    std::int64_t start = 0;   // seconds since the epoch
    std::int64_t seconds = 0; // to its "Aus", else to the end of its last key event
    bool operator==(const LongPeriod&) const = default;
};

// One piece of key time by the clock, in seconds since the epoch.
struct ClockPiece {
    std::int64_t begin = 0;
    std::int64_t end = 0;
    std::int64_t periodStart = 0; // the start of its work period (of its key event, in a period cut
                                  // at midnight)
    bool operator==(const ClockPiece&) const = default;
};

struct DayWork {
    std::map<int, std::int64_t> keySeconds; // key 1..20 -> seconds of the work periods begun that
                                            // day (of a period over 16 hours: its part that day)
    std::int64_t workedSeconds = 0;         // their sum
    std::optional<QTime> firstStart;        // the first key time of the day (00:00 when carried over)
    std::optional<QTime> lastEnd;           // the "Aus" that ended the day's last key event, by the
                                            // clock (after midnight for a night shift)
    std::optional<std::int64_t> lastEndAt;  // that "Aus" in seconds since the epoch, where it ends
                                            // the day's work (not a day cut at midnight)
    std::optional<std::int64_t> workStart;  // the start of the first key event begun that day,
                                            // in seconds since the epoch
    std::optional<std::int64_t> workEnd;    // where the day's last key time ends, the same
    bool carriedOver = false;               // its first key time began the day before
    bool events = false;                    // it has key events (not day totals only)
    bool openEnd = false;                   // a key event begun that day was never followed by "Aus"
    QStringList running;                    // "NAME seit HH:MM" of key events still running at the read
    std::vector<LongPeriod> longPeriods;    // begun that day
    std::vector<ClockPiece> pieces;         // the key time of keySeconds by the clock (not of
                                            // day totals, which have no clock)
};

} // namespace worktime
