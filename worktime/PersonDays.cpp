/*
 * Builds one person's DayWork map from the archive rows passed to add(). Each row first goes to
 * WorkPeriods, which hands it back through row() with its period, and calls ended() when a period
 * closes. Rows of an uncut period are booked whole on the period's day; all others go by calendar
 * day, with key events cut at local midnight. pending_ follows the last key event not yet followed
 * by "Aus" to mark open-ended days. finish() must run after the last row to close the last period
 * and day.
 */
#include "worktime/PersonDays.h"

#include "records/DataImage.h"

#include <utility>

namespace worktime {

namespace {

// "NAME seit HH:MM Uhr" of a key event still running at the read.
QString runningText(const archive::ArchiveRecord& r, QTime start)
{
    // A key without a name shows as "F" followed by its code.
    return QStringLiteral("\"%1\" seit %2 Uhr")
        .arg(r.name.isEmpty() ? QStringLiteral("F%1").arg(r.code) : r.name, start.toString(QStringLiteral("HH:mm")));
}

void markOpenEnd(DayWork& d)
{
    // An open-ended day has no last "Aus", so its end time and end moment are cleared.
    d.openEnd = true;
    d.lastEnd.reset();
    d.lastEndAt.reset();
}

} // namespace

PersonDays::PersonDays(QDate from, QDate to) : from_(from), to_(to) {}

bool PersonDays::inside(QDate date) const
{
    // A null bound lets any day through on that side; an invalid date is never inside.
    return date.isValid() && (!from_.isValid() || date >= from_) && (!to_.isValid() || date <= to_);
}

DayWork& PersonDays::day(QDate date)
{
    // Rows come day after day: the day of the row before is most often the one asked for.
    if (!current_ || currentDate_ != date) {
        // std::map entries keep their address while others are inserted, so the cached pointer
        // stays good until takeDays moves the map out.
        current_ = &days_[date];
        currentDate_ = date;
    }
    return *current_;
}

void PersonDays::add(const archive::ArchiveRecord& r)
{
    // Codes 1 to 20 are the keys; only their names are kept.
    if (r.code >= 1 && r.code <= 20)
        names_[r.code] = r.name;
    const QDate rowDay = r.start.day;
    if (rowDay.isValid()) {
        if (!first_.isValid() || rowDay < first_)
            first_ = rowDay;
        if (!last_.isValid() || rowDay > last_)
            last_ = rowDay;
    }
    // Passes itself as the sink, so periods_ calls back row() and ended().
    periods_.add(r, *this);
}

void PersonDays::row(const archive::ArchiveRecord& r, const archive::WorkPeriods::Period* period)
{
    // Only event rows of a period not cut at midnight go whole to the period's day; day totals,
    // rows outside a period and rows of cut periods go by calendar.
    if (period && !period->cut && !r.day && r.start.event())
        addToPeriodDay(r, *period);
    else
        addByCalendar(r);
}

void PersonDays::addToPeriodDay(const archive::ArchiveRecord& r, const archive::WorkPeriods::Period& period)
{
    if (!inside(period.day))
        return;
    const QTime clock = QTime::fromMSecsSinceStartOfDay(r.start.clockSecond * 1000);
    // An "Aus" sets the period day's end even when it falls after midnight.
    if (r.code == records::DataImage::kStateAus) {
        DayWork& d = day(period.day);
        d.lastEnd = clock;
        d.lastEndAt = r.start.moment;
        return;
    }
    // Other non-key codes and times the clock skipped are ignored.
    if (r.code < 1 || r.code > 20 || r.start.skipped)
        return;
    DayWork& d = day(period.day);
    d.events = true;
    d.keySeconds[r.code] += r.duration;
    d.workedSeconds += r.duration;
    d.pieces.push_back({r.start.moment, r.start.moment + std::int64_t{r.duration}, period.start});
    // Only the row that opens the period can set the day's first start, so a later key event
    // cannot move it; such a start is never carried over.
    if (r.start.moment == period.start && (!d.firstStart || clock < *d.firstStart)) {
        d.firstStart = clock;
        d.carriedOver = false;
    }
    // The work start is the period's start, not the row's.
    if (!d.workStart || period.start < *d.workStart)
        d.workStart = period.start;
    const std::int64_t end = r.start.moment + std::int64_t{r.duration};
    if (!d.workEnd || end > *d.workEnd)
        d.workEnd = end;
    if (r.open)
        d.running << runningText(r, clock);
}

void PersonDays::ended(const archive::WorkPeriods::Ended& ended)
{
    if (!inside(ended.period.day))
        return;
    DayWork& d = day(ended.period.day);
    if (ended.period.cut) {
        d.longPeriods.push_back({ended.period.start, ended.seconds});
    } else if (!ended.aus && !ended.running) {
        markOpenEnd(d);
    }
}

void PersonDays::addByCalendar(const archive::ArchiveRecord& r)
{
    const bool key = r.code >= 1 && r.code <= 20;
    const QDate rowDay = r.start.day;
    if (r.day) {
        // Day totals add key time only: no pieces, start or end.
        if (key && inside(rowDay)) {
            DayWork& d = day(rowDay);
            d.keySeconds[r.code] += r.duration;
            d.workedSeconds += r.duration;
        }
        return;
    }
    if (!r.start.event())
        return;
    const QDate startDay = r.start.day;
    const QTime clock = QTime::fromMSecsSinceStartOfDay(r.start.clockSecond * 1000);
    if (!key) {
        if (r.code == records::DataImage::kStateAus && pending_.isValid()) {
            // An "Aus" after an open row is not booked as the day's end.
            if (inside(pending_) && !pendingOpen_) {
                DayWork& d = day(pending_);
                d.lastEnd = clock;
                // An "Aus" after midnight ends no part of this day's cut work.
                if (startDay == pending_)
                    d.lastEndAt = r.start.moment;
                else
                    d.lastEndAt.reset();
            }
            // Cleared after any "Aus", so the next key event starts a new pending day.
            pending_ = QDate();
        }
        return;
    }
    if (r.start.skipped)
        return; // a time the clock skipped
    // A key event of a later day: the day before it had no "Aus" after its last key event.
    if (pending_.isValid() && pending_ < startDay && !pendingOpen_ && inside(pending_))
        markOpenEnd(day(pending_));
    pending_ = startDay;
    pendingOpen_ = r.open;
    // The cutter calls back once per local day the event covers; only the first piece starts at
    // the event's clock time, later ones at 00:00.
    localDays_.cut(r.start.moment, r.duration, [&](const records::LocalDayCutter::Piece& piece) {
        const bool begunHere = piece.day == startDay;
        addPiece(r, piece.day, begunHere ? clock : QTime(0, 0), r.start.moment, static_cast<std::int64_t>(piece.seconds),
                 piece.end(), begunHere);
    });
}

void PersonDays::addPiece(const archive::ArchiveRecord& r, QDate date, QTime pieceStart, std::int64_t start,
                          std::int64_t seconds, std::int64_t pieceEnd, bool begunHere)
{
    if (!inside(date))
        return;
    DayWork& d = day(date);
    d.events = true;
    d.keySeconds[r.code] += seconds;
    d.workedSeconds += seconds;
    // The piece's start is derived from its end and its length.
    d.pieces.push_back({pieceEnd - seconds, pieceEnd, start});
    if (!d.firstStart || pieceStart < *d.firstStart) {
        d.firstStart = pieceStart;
        // carriedOver tells whether the day's earliest piece continues an event from the day
        // before.
        d.carriedOver = !begunHere;
    }
    // Pieces carried into a day from the one before do not set its work start.
    if (begunHere && (!d.workStart || start < *d.workStart))
        d.workStart = start;
    if (!d.workEnd || pieceEnd > *d.workEnd)
        d.workEnd = pieceEnd;
    if (r.open && begunHere)
        d.running << runningText(r, pieceStart);
}

std::map<QDate, DayWork> PersonDays::takeDays()
{
    // The cache would otherwise point into the moved-out map.
    current_ = nullptr;
    return std::exchange(days_, {});
}

void PersonDays::finish()
{
    // May call back ended() for the last period before the pending day is closed below.
    periods_.finish(*this);
    if (pending_.isValid() && !pendingOpen_ && inside(pending_))
        markOpenEnd(day(pending_));
    pending_ = QDate();
}

} // namespace worktime
