#pragma once
// The days a careful payroll clerk must look at, each with a German sentence saying why:
//   - a day whose last key event was never followed by "Aus" (the end of the day is missing);
//   - a work period longer than 16 hours begun that day (most likely a forgotten "Aus"; its
//     time is cut at midnight instead of counting for the day it began);
//   - a key event still running at the read (it counts 0 until a later readout ends it);
//   - more than 10 hours of work on a day (the legal limit), as the day's Ist shows it;
//   - less than 11 hours of rest between the end of one day's work and the next day's start;
//   - too little break for the day's work (more than 6 hours: 30 minutes, more than 9: 45),
//     and more than 6 hours of work in a row; the time between a day's key events is its
//     breaks, and only a break of at least 15 minutes counts or interrupts the work;
//   - the day on which the average work per workday (Monday to Saturday) over the last 24
//     weeks rises above 8 hours;
//   - work on a Sunday or public holiday (unless the office's trade may work then); no
//     workday off within the 2 weeks (a holiday on a workday: 8 weeks) that begin with such a
//     day, flagged on the span's last day; the Sunday from which fewer than 15 Sundays of
//     the year can stay free;
//   (the thresholds are the book's settings, WorktimeRules, the law's values by default)
//   - a workday that owes (Soll, no absence, no holiday) without any record: "keine Buchung"
//     where a readout of the terminal holds the day or it lies before the first one, "noch
//     nicht eingesammelt" from the day of the terminal's last readout on;
//   - a gap in the readouts: workdays between two readouts of a terminal that no readout
//     covers (the later one begins after them);
//   - a readout whose memory was full: the log grows only at its end, so what was recorded
//     after its last entry up to the read is lost; the days from that entry to the read are
//     flagged, each once however often the full terminal was read.
//   - "Urlaub" on a day with work: it credits only the rest of the Soll, and one of the two
//     is likely wrong.
#include "archive/WorktimeBook.h"
#include "worktime/DayWork.h"
#include "worktime/WorktimeRules.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace worktime {

struct FlaggedDay {
    std::int32_t ident = 0;
    QDate date;
    QString reason;
    bool operator==(const FlaggedDay&) const = default;
};

class WorktimeChecks {
public:
    // The checks of one person's days (PersonDays), in date order: the end of the day, the
    // daily maximum, the rest since the day before and the breaks.
    static void OfDays(std::int32_t ident, const std::map<QDate, DayWork>& days, std::vector<FlaggedDay>* flagged,
                       const WorktimeRules& rules = {});

    // The days on which the average work per workday rises above the rules' average over the
    // `averageWeeks` up to the day: days without an entry worked nothing, a Sunday worked is a
    // workday. `days` must hold the weeks before the first day to be judged.
    static void OfAverage(std::int32_t ident, const std::map<QDate, DayWork>& days, const WorktimeRules& rules,
                          std::vector<FlaggedDay>* flagged);

    // The days from `from` to `to` (both given) that owe and have no record in `days`: `owed`
    // says what a day owes without a credit (0: nothing). `notes` are the person's readouts
    // in read order; without any, the days after `lastRow` (the person's last day with a row)
    // are not yet collected. A day between two readouts that none holds is left to the gap
    // check of OfReadouts, as is a day a full memory lost (after the last entry of a note
    // whose lastEntry is looked up, up to its read). In date order.
    using Owed = std::function<std::int64_t(QDate date)>;
    static void OfMissingDays(std::int32_t ident, QDate from, QDate to, const std::map<QDate, DayWork>& days,
                              const Owed& owed, const std::vector<archive::ReadoutNote>& notes, QDate lastRow,
                              std::vector<FlaggedDay>* flagged);

    // The DayMark bits of a person's day (TargetCalendar).
    using Marks = std::function<unsigned(std::int32_t ident, QDate date)>;
    // The checks of one person's days against its absences, in date order.
    static void OfAbsences(std::int32_t ident, const std::map<QDate, DayWork>& days, const Marks& marks,
                           std::vector<FlaggedDay>* flagged);
    // Work on Sundays and public holidays (`marks`) by the clock (a night shift's hours after
    // midnight on the day they fall on), the replacement day off that is due for it and the
    // free Sundays of each year. A replacement day is a day from Monday to
    // Saturday, neither holiday nor absence, without work, within the span that begins with
    // the day worked (day 1); a span not ended by `today` is not judged yet. `days` must hold
    // the spans before the first day to be judged and the year from its 1 January; nothing
    // after its last day is judged.
    static void OfSundays(std::int32_t ident, const std::map<QDate, DayWork>& days, const Marks& marks,
                          const WorktimeRules& rules, QDate today, std::vector<FlaggedDay>* flagged);
    // How many days before the first day to be judged OfAverage and OfSundays need.
    static int LookBack(const WorktimeRules& rules, QDate from);

    // Whether a person owes work on a day (a gap of readouts counts only such days).
    using Workday = std::function<bool(std::int32_t ident, QDate date)>;
    // The checks of the readouts' notes (ordered by ident and read time, as WorktimeBook
    // gives them, a full memory's last entry looked up: WorktimeBook::lastEntries), for the
    // days from `from` to `to` (null: no bound).
    static void OfReadouts(const std::vector<archive::ReadoutNote>& notes, const Workday& workday, QDate from, QDate to,
                           std::vector<FlaggedDay>* flagged);
    // The sentence for a day lost to a full memory.
    static QString FullMemoryText(const archive::ReadoutNote& note);
};

} // namespace worktime
