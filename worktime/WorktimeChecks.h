#pragma once
// The days a careful payroll clerk must look at, each with a German sentence saying why:
//   - a day whose last key event was never followed by "Aus" (the end of the day is missing);
//   - a work period longer than 16 hours begun that day (most likely a forgotten "Aus"; its
//     time is cut at midnight instead of counting for the day it began);
//   - a key event still running at the read (it counts 0 until a later readout ends it);
//   - more than 10 hours of work on a day (the legal limit), as the day's Ist shows it;
//   - less than 11 hours of rest between the end of one day's work and the next day's start;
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
    static constexpr std::int64_t kMaxWork = 10 * 3600;
    static constexpr std::int64_t kMinRest = 11 * 3600;

    // The checks of one person's days (PersonDays), in date order.
    static void OfDays(std::int32_t ident, const std::map<QDate, DayWork>& days, std::vector<FlaggedDay>* flagged);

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
