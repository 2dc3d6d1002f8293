#include "worktime/PersonDays.h"

#include "readout/core/DataImage.h"
#include "readout/core/DayAmount.h"

namespace worktime {

namespace {

QDateTime startOf(const QString& start) { return QDateTime::fromString(start, QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

} // namespace

PersonDays::PersonDays(QDate from, QDate to) : from_(from), to_(to) {}

bool PersonDays::inside(QDate date) const
{
    return date.isValid() && (!from_.isValid() || date >= from_) && (!to_.isValid() || date <= to_);
}

DayWork& PersonDays::day(QDate date) { return days_[date]; }

void PersonDays::add(const archive::ArchiveRecord& r)
{
    const bool key = r.code >= 1 && r.code <= 20;
    if (key)
        names_[r.code] = r.name;
    const QDate rowDay = QDate::fromString(r.start.left(10), Qt::ISODate);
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
    const QDateTime start = startOf(r.start);
    if (!start.isValid())
        return;
    const QDate startDay = start.date();
    if (!key) {
        if (r.code == hlminid::DataImage::kStateAus && pending_.isValid()) {
            if (inside(pending_) && !pendingOpen_)
                day(pending_).lastEnd = start.time();
            pending_ = QDate();
        }
        return;
    }
    // A key event of a later day: the day before it had no "Aus" after its last key event.
    if (pending_.isValid() && pending_ < startDay && !pendingOpen_ && inside(pending_)) {
        day(pending_).openEnd = true;
        day(pending_).lastEnd.reset();
    }
    pending_ = startDay;
    pendingOpen_ = r.open;

    hlminid::WorkEvent event;
    event.code = r.code;
    event.start = static_cast<std::time_t>(start.toSecsSinceEpoch());
    event.seconds = r.duration;
    const QDateTime end = start.addSecs(r.duration);
    for (const hlminid::DayAmount& amount : hlminid::DayAmountsOf({event})) {
        if (!inside(amount.day))
            continue;
        DayWork& d = day(amount.day);
        d.events = true;
        d.keySeconds[r.code] += static_cast<std::int64_t>(amount.seconds);
        d.workedSeconds += static_cast<std::int64_t>(amount.seconds);
        const bool begunHere = amount.day == startDay;
        const QTime pieceStart = begunHere ? start.time() : QTime(0, 0);
        if (!d.firstStart || pieceStart < *d.firstStart) {
            d.firstStart = pieceStart;
            d.carriedOver = !begunHere;
        }
        if (begunHere && (!d.workStart.isValid() || start < d.workStart))
            d.workStart = start;
        const QDateTime pieceEnd = std::min(end, QDateTime(amount.day.addDays(1), QTime(0, 0)));
        if (!d.workEnd.isValid() || pieceEnd > d.workEnd)
            d.workEnd = pieceEnd;
        if (r.open && begunHere)
            d.running << QStringLiteral("\"%1\" seit %2 Uhr")
                             .arg(r.name.isEmpty() ? QStringLiteral("F%1").arg(r.code) : r.name,
                                  start.toString(QStringLiteral("HH:mm")));
    }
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
