#pragma once
// The thresholds of the Working Hours Act (Arbeitszeitgesetz) that the checks apply, with the
// law's values as defaults; a collective agreement may set others. Each is a setting of the
// working-time book (its `settings` table, named "arbzg.NAME"), listed and changed by
// `hlctl archive office --setting NAME WERT` and on the "Arbeitszeitgesetz" page of the
// Sollzeit dialog. A setting stored with its default value is removed, so that the listing
// shows what was changed.
#include "archive/WorktimeBook.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace worktime {

struct WorktimeRules {
    std::int64_t breakAfter = 6 * 3600;       // more work than this needs `breakNeeded`
    std::int64_t breakNeeded = 30 * 60;
    std::int64_t longBreakAfter = 9 * 3600;   // more work than this needs `longBreakNeeded`
    std::int64_t longBreakNeeded = 45 * 60;
    std::int64_t shortestBreak = 15 * 60;     // a shorter one neither counts nor interrupts work
    std::int64_t longestStretch = 6 * 3600;   // work in a row without a break that counts
    std::int64_t maxWork = 10 * 3600;         // on one day
    std::int64_t averageWork = 8 * 3600;      // per workday (Monday to Saturday), on average over
    int averageWeeks = 24;                    // this many weeks
    std::int64_t minRest = 11 * 3600;         // between one day's end and the next day's start
    int sundayReplacementDays = 14;           // a day off due within these days, the Sunday the first
    int holidayReplacementDays = 56;          // the same for a public holiday on a workday
    int freeSundays = 15;                     // a year
    QString sundayWork;                       // why the trade may work on Sundays and holidays;
                                              // empty: it may not, such work is flagged

    enum class Kind { Duration, Count, Text };
    struct Setting {
        QString name;  // as hlctl and the book name it (without "arbzg.")
        QString label; // the dialog's label and the listing's meaning, German
        Kind kind;
    };
    // Every setting, in the order the listing and the dialog show them.
    static const std::vector<Setting>& Settings();

    // The value of setting `name` as text ("6:00", "24", the reason); empty for an unknown one.
    QString text(const QString& name) const;
    // Sets `name` from its text: durations as H:MM, counts as whole numbers of at least 1
    // (free Sundays at most 53, weeks at most 52), the reason as it is; false with *error
    // (German) for an unknown name or a value that is not one.
    bool set(const QString& name, const QString& value, QString* error);

    // The rules of the book: the defaults where none is stored. A stored value that does not
    // parse is refused with *error naming it.
    static bool Load(archive::WorktimeBook& book, WorktimeRules* rules, QString* error);
    // Stores `value` for `name` after checking it (an empty value restores the default), a
    // logged change of the book.
    static bool Store(archive::WorktimeBook& book, const QString& name, const QString& value, QString* error);
};

} // namespace worktime
