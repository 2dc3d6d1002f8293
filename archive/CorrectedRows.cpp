/*
 * Streams one ident's archive rows with its corrections applied, holding back rows of a closed
 * month that were stored after its close. The constructor keeps the ident's active row-changing
 * corrections and its closes, queues the rows that Add corrections make, and indexes the other
 * corrections by the row they target. add is then called for each stored row in start order and
 * finish once at the end; made rows wait in a queue ordered by start and go to the visitor just
 * before the first stored row that does not start before them, so the output stays in start order.
 * Once the visitor returns false every later call returns false. Each runs this for every ident of
 * a filter, and OpenAt uses it to learn whether work was open when a day began.
 */
#include "archive/CorrectedRows.h"

#include "archive/ArchiveQueries.h"
#include "archive/Corrections.h"
#include "archive/IdentWalk.h"
#include "archive/MonthCloses.h"
#include "archive/RowCursor.h"
#include "archive/WorktimeBook.h"

#include "records/DataImage.h"

#include <QSqlDatabase>

namespace archive {

namespace {

QDateTime startOf(const StoredStart& start)
{
    // clockSecond is the seconds since the start of the row's day.
    return QDateTime(start.day, QTime::fromMSecsSinceStartOfDay(start.clockSecond * 1000));
}

// Only event rows with codes 1 to 20 are looked up among the corrections, and only they get a name
// in made().
bool isKey(const ArchiveRecord& r) { return !r.day && r.code >= 1 && r.code <= 20; }

} // namespace

CorrectedRows::CorrectedRows(std::int32_t ident, const std::vector<Correction>& corrections,
                             const std::vector<ClosedMonth>& closes, QDate from, QDate to, Archive::RowVisitor out)
    : ident_(ident), from_(from), to_(to), out_(std::move(out))
{
    for (const Correction& c : corrections)
        if (c.ident == ident && c.active() && c.changesRows())
            corrections_.push_back(c);
    for (const ClosedMonth& c : closes)
        if (c.ident == ident)
            closes_.push_back(c);
    for (const Correction& c : corrections_) {
        // An Add becomes two rows: the period from newStart lasting newStart to newEnd in seconds,
        // and an Aus at newEnd that ends it.
        if (c.kind == Correction::Kind::Add) {
            const auto duration = static_cast<std::uint32_t>(c.newStart.secsTo(c.newEnd));
            queue(made(c, c.newCode, c.newStart, duration));
            queue(made(c, records::DataImage::kStateAus, c.newEnd, 0));
        } else {
            // corrections_ is filled before this loop and not changed after it, so these pointers
            // keep pointing at its elements.
            byRow_[{c.target, c.targetCode, c.targetSeq}] = &c;
        }
    }
}

bool CorrectedRows::inRange(QDate day) const
{
    // An invalid bound means no bound on that side.
    return (!from_.isValid() || day >= from_) && (!to_.isValid() || day <= to_);
}

ArchiveRecord CorrectedRows::made(const Correction& c, int code, const QDateTime& at, std::uint32_t duration) const
{
    records::LocalDayCutter days;
    ArchiveRecord r;
    r.ident = ident_;
    r.code = code;
    r.start = StoredStart::Of(at.date(), at.time().msecsSinceStartOfDay() / 1000, &days);
    r.name = code >= 1 && code <= 20 ? c.newName : QString();
    r.duration = duration;
    // The readout names the correction, so a made row shows which one it came from.
    r.readout = QStringLiteral("Korrektur Nr. %1").arg(c.id);
    return r;
}

void CorrectedRows::queue(ArchiveRecord r)
{
    // A made row outside the asked days is dropped before it is queued.
    if (inRange(r.start.day))
        queued_.emplace(r.start, std::move(r));
}

bool CorrectedRows::emitBefore(const StoredStart& start, bool inclusive)
{
    while (!stopped_ && !queued_.empty()) {
        const auto first = queued_.begin();
        // With `inclusive` queued rows starting at or before `start` go out, without it only those
        // strictly before; an invalid `start` empties the queue.
        if (start.day.isValid() && (inclusive ? start < first->first : !(first->first < start)))
            break;
        const ArchiveRecord r = std::move(first->second);
        queued_.erase(first);
        // Once the visitor refuses, stopped_ stays true and nothing more is emitted.
        stopped_ = !out_(r);
    }
    return !stopped_;
}

bool CorrectedRows::add(const ArchiveRecord& r, qint64 id)
{
    if (stopped_)
        return false;
    // A row of a closed month that came after the close waits for a reopen.
    for (const ClosedMonth& c : closes_)
        if (id > c.lastRecord && r.start.day.isValid() && r.start.day.year() == c.month.year() &&
            r.start.day.month() == c.month.month()) {
            ++heldBack_;
            return true;
        }
    // A Change that moved a closed period's end leaves the new Aus pending for this row: when this
    // row is the old Aus at the old end it is replaced, so a period of 8:00 to 12:00 changed to
    // end 11:30 gets its Aus at 11:30 instead of 12:00. Otherwise the new Aus is queued only when
    // the new end is earlier than the old one.
    if (std::optional<MovedEnd> move = std::exchange(moveAus_, std::nullopt)) {
        if (!r.day && r.code == records::DataImage::kStateAus && r.start == move->oldEnd) {
            queue(move->aus);
            return emitBefore(r.start, true);
        }
        if (move->insert)
            queue(move->aus);
    }
    // Only key rows are looked up, by start, code and seq; any other row goes out unchanged after
    // the queued rows up to its start.
    const auto found = isKey(r) ? byRow_.find({r.start, r.code, r.seq}) : byRow_.end();
    if (found == byRow_.end())
        return emitBefore(r.start, true) && (stopped_ = !out_(r), !stopped_);
    const Correction& c = *found->second;
    const QDateTime start = startOf(r.start);
    switch (c.kind) {
    case Correction::Kind::Remove:
        // The removed row itself is dropped; only queued rows up to its start go out.
        return emitBefore(r.start, true);
    case Correction::Kind::End: {
        ArchiveRecord ended = r;
        // The duration runs from the row's start to newEnd: a start at 14:00 and a newEnd at 16:15
        // give 8100 seconds; an Aus at newEnd is queued.
        ended.duration = static_cast<std::uint32_t>(start.secsTo(c.newEnd));
        ended.open = false;
        ended.readout = QStringLiteral("Korrektur Nr. %1").arg(c.id);
        queue(made(c, records::DataImage::kStateAus, c.newEnd, 0));
        if (!emitBefore(r.start, true))
            return false;
        // The ended row goes out directly after the queued rows up to its start, so it precedes
        // its later Aus.
        stopped_ = !out_(ended);
        return !stopped_;
    }
    case Correction::Kind::Change: {
        // A correction field left unset keeps the row's value: no newStart keeps its start, no
        // newEnd keeps start plus duration; a row at 9:00 of 3600 seconds with newStart 9:30 gets
        // 1800 seconds, and a new end before the new start gives zero.
        const QDateTime newStart = c.newStart.isValid() ? c.newStart : start;
        const QDateTime oldEnd = start.addSecs(r.duration);
        const QDateTime newEnd = c.newEnd.isValid() ? c.newEnd : oldEnd;
        ArchiveRecord changed = made(c, c.newCode ? c.newCode : r.code, newStart,
                                     static_cast<std::uint32_t>(std::max<qint64>(0, newStart.secsTo(newEnd))));
        // made() names a key row after the correction, so without a new code the row's own name is
        // put back.
        if (!c.newCode)
            changed.name = r.name;
        changed.seq = r.seq;
        // A period that was not open has its old Aus still to come among the stored rows, so the
        // new Aus waits in moveAus_ for the next add; an open period has no Aus yet and gets one
        // at newEnd.
        if (c.newEnd.isValid() && !r.open) {
            records::LocalDayCutter days;
            moveAus_ = MovedEnd{StoredStart::Of(oldEnd.date(), oldEnd.time().msecsSinceStartOfDay() / 1000, &days),
                                made(c, records::DataImage::kStateAus, newEnd, 0), newEnd < oldEnd};
        } else if (c.newEnd.isValid()) {
            queue(made(c, records::DataImage::kStateAus, newEnd, 0)); // a running period ended
        }
        // The changed row is queued instead of sent at once, since its new start may lie after
        // rows still to come.
        queue(changed);
        return emitBefore(r.start, true);
    }
    case Correction::Kind::Add:
    case Correction::Kind::Acknowledge:
        break;
    }
    // An Add or Acknowledge indexed against the row leaves it unchanged.
    return emitBefore(r.start, true) && (stopped_ = !out_(r), !stopped_);
}

bool CorrectedRows::finish()
{
    // The period was the last row: no "Aus" followed it.
    if (std::optional<MovedEnd> move = std::exchange(moveAus_, std::nullopt); move && move->insert)
        queue(move->aus);
    // An invalid StoredStart lets emitBefore send every row still queued.
    return emitBefore(StoredStart(), true);
}

bool CorrectedRows::Each(Archive& archive, const ArchiveFilter& filter, const Archive::RowVisitor& visit,
                         QString* error, int* heldBack)
{
    QSqlDatabase db = QSqlDatabase::database(archive.connectionName(), false);
    std::vector<Correction> corrections;
    std::vector<ClosedMonth> closes;
    // The corrections of a day before the first may move a period into it: a day's margin.
    if (!Corrections::Read(db, std::nullopt, filter.from.isValid() ? filter.from.addDays(-1) : QDate(),
                           filter.to.isValid() ? filter.to.addDays(1) : QDate(), false, &corrections, error) ||
        !MonthCloses::Read(db, std::nullopt, QDate(), &closes, error))
        return false;
    closes = MonthCloses::Current(closes);
    RowCursor rows(db);
    // One prepared query serves every ident, rebound for each.
    if (!rows.prepare(ArchiveQueries::RowsOfIdent(filter.from.isValid(), filter.to.isValid()), error))
        return false;
    if (heldBack)
        *heldBack = 0;
    const bool someDays = filter.from.isValid() || filter.to.isValid();
    return IdentWalk(db, filter).each([&](std::int32_t ident) {
        // As Archive::each: a row whose start is damaged would sort outside the days asked
        // for and be left out of a sum without a word.
        if (someDays && !archive.startsInside(ident, error))
            return false;
        CorrectedRows person(ident, corrections, closes, filter.from, filter.to, visit);
        rows.bind(QStringLiteral(":ident"), ident);
        if (filter.from.isValid())
            rows.bind(QStringLiteral(":from"), filter.from.toString(Qt::ISODate));
        if (filter.to.isValid())
            rows.bind(QStringLiteral(":to"), filter.to.addDays(1).toString(Qt::ISODate));
        // finish runs only when the rows were read to the end, and the held-back count is added
        // even for an ident that failed.
        const bool ok = rows.exec(error) &&
                        rows.each([&](const ArchiveRecord& record, qint64 id) { return person.add(record, id); }, error) &&
                        person.finish();
        if (heldBack)
            *heldBack += person.heldBack();
        return ok;
    }, error);
}

bool CorrectedRows::OpenAt(Archive& archive, std::int32_t ident, QDate day, bool* open, QString* error)
{
    ArchiveFilter rows;
    rows.ident = ident;
    // The two days before `day` are walked, and the last key row not skipped, or Aus, among the
    // event rows decides whether work was open when `day` began.
    rows.from = day.addDays(-2);
    rows.to = day.addDays(-1);
    std::optional<bool> last;
    if (!Each(archive, rows, [&](const ArchiveRecord& r) {
            if (r.day || !r.start.event() || r.start.day >= day)
                return true;
            if (r.code >= 1 && r.code <= 20 && !r.start.skipped)
                last = true;
            else if (r.code == records::DataImage::kStateAus)
                last = false;
            return true;
        }, error))
        return false;
    if (last) {
        *open = *last;
        return true;
    }
    // With no such row in those two days the answer comes from the worktime book, asked from the
    // first of them.
    return WorktimeBook(archive).workOpenAt(ident, rows.from, open, error);
}

} // namespace archive
