#pragma once
// The days of one person (one ident) from the archive's rows, given in the archive's order
// (start, then as stored), as the working-time book counts them: a work period, from the
// first key event after an "Aus" to its "Aus", belongs with its key times, its start, its
// "Aus" and its pause to the day it began (WorkPeriods), a night shift from 22:00 to 06:00 to
// the evening's day. A period longer than 16 hours is most likely a forgotten "Aus": it is
// noted on its first day (DayWork::longPeriods) and its key time cut at local midnight as the
// sums of a single readout cut it (LocalDayCutter). Day totals (daily statistics) give the
// time per key only.
//
// A day ends with "Aus": a work period without one at the end of the rows leaves its day
// open-ended; in a period cut at midnight, a day is open-ended when no "Aus" follows its last
// key event before the next day's first key event. An event still running at its read (an
// open row) is not open-ended: it is `running`.
//
// Only days from `from` to `to` are kept; the rows given should reach a day beyond both, so
// that an event from the evening before and an "Aus" after midnight are seen.
#include "archive/ArchiveRecord.h"
#include "archive/WorkPeriods.h"
#include "records/LocalDayCutter.h"
#include "worktime/DayWork.h"

#include <map>

namespace worktime {

class PersonDays : private archive::WorkPeriods::Sink {
public:
    PersonDays(QDate from, QDate to); // null: no bound
    PersonDays(const PersonDays&) = delete; // it points into its own days
    PersonDays& operator=(const PersonDays&) = delete;

    // The rows to come begin inside a work period begun before them (WorkPeriods).
    void beginInsidePeriod() { periods_.beginInsidePeriod(); }
    void add(const archive::ArchiveRecord& r);
    // Closes the last day; call once after the last row.
    void finish();

    const std::map<QDate, DayWork>& days() const { return days_; }
    // The days, moved out: none are left.
    std::map<QDate, DayWork> takeDays();
    // The keys' names as the rows last gave them.
    const std::map<int, QString>& keyNames() const { return names_; }
    // The first and last day with any row; null when none.
    QDate firstDay() const { return first_; }
    QDate lastDay() const { return last_; }

private:
    void row(const archive::ArchiveRecord& r, const archive::WorkPeriods::Period* period) override;
    void ended(const archive::WorkPeriods::Ended& ended) override;
    // A row of a work period given whole to the day it began.
    void addToPeriodDay(const archive::ArchiveRecord& r, const archive::WorkPeriods::Period& period);
    // A row outside any period or of one cut at midnight.
    void addByCalendar(const archive::ArchiveRecord& r);
    DayWork& day(QDate date);
    // The part of key event `r` on `date` (inside the days kept): `seconds` of it, from
    // `pieceStart` by the clock to `pieceEnd`; `start` is the event's start, both in seconds
    // since the epoch; `begunHere` whether the event began that day.
    void addPiece(const archive::ArchiveRecord& r, QDate date, QTime pieceStart, std::int64_t start,
                  std::int64_t seconds, std::int64_t pieceEnd, bool begunHere);
    bool inside(QDate date) const;

    QDate from_, to_, first_, last_;
    std::map<QDate, DayWork> days_;
    std::map<int, QString> names_;
    QDate pending_; // the day of the last key event not yet followed by "Aus"
    bool pendingOpen_ = false;
    records::LocalDayCutter localDays_;
    archive::WorkPeriods periods_;
    DayWork* current_ = nullptr; // the entry of currentDate_ in days_ (map entries stay put)
    QDate currentDate_;
};

} // namespace worktime
