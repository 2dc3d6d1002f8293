#include "worktime/PersonDays.h"

#include "records/DataImage.h"

#include <utility>

namespace worktime {

PersonDays::PersonDays(QDate from, QDate to) : from_(from), to_(to) {}

bool PersonDays::inside(QDate date) const
{
    return date.isValid() && (!from_.isValid() || date >= from_) && (!to_.isValid() || date <= to_);
}

DayWork& PersonDays::day(QDate date)
{
    // Rows come day after day: the day of the row before is most often the one asked for.
    if (!current_ || currentDate_ != date) {
        current_ = &days_[date];
        currentDate_ = date;
    }
    return *current_;
}

void PersonDays::add(const archive::ArchiveRecord& r)
{
    const bool key = r.code >= 1 && r.code <= 20;
    if (key)
        names_[r.code] = r.name;
    const QDate rowDay = r.start.day;
    if (rowDay.isValid()) {
        if (!first_.isValid() || rowDay < first_)
            first_ = rowDay;
        if (!last_.isValid() || rowDay > last_)
            last_ = rowDay;
    }
    if (r.day) {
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
            if (inside(pending_) && !pendingOpen_)
                day(pending_).lastEnd = clock;
            pending_ = QDate();
        }
        return;
    }
    if (r.start.skipped)
        return; // a time the clock skipped
    // A key event of a later day: the day before it had no "Aus" after its last key event.
    if (pending_.isValid() && pending_ < startDay && !pendingOpen_ && inside(pending_)) {
        day(pending_).openEnd = true;
        day(pending_).lastEnd.reset();
    }
    pending_ = startDay;
    pendingOpen_ = r.open;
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
    if (!d.firstStart || pieceStart < *d.firstStart) {
        d.firstStart = pieceStart;
        d.carriedOver = !begunHere;
    }
    if (begunHere && (!d.workStart || start < *d.workStart))
        d.workStart = start;
    if (!d.workEnd || pieceEnd > *d.workEnd)
        d.workEnd = pieceEnd;
    if (r.open && begunHere)
        d.running << QStringLiteral("\"%1\" seit %2 Uhr")
                         .arg(r.name.isEmpty() ? QStringLiteral("F%1").arg(r.code) : r.name,
                              pieceStart.toString(QStringLiteral("HH:mm")));
}

std::map<QDate, DayWork> PersonDays::takeDays()
{
    current_ = nullptr;
    return std::exchange(days_, {});
}

void PersonDays::finish()
{
    if (pending_.isValid() && !pendingOpen_ && inside(pending_)) {
        day(pending_).openEnd = true;
        day(pending_).lastEnd.reset();
    }
    pending_ = QDate();
}

} // namespace worktime
