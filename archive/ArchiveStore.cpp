// Storing a readout: its rows added once, grown rows brought up to date, open rows that a
// later readout ends closed.
#include "archive/Archive.h"

#include "archive/BalanceCheckpoints.h"
#include "archive/SupportedDays.h"
#include "archive/WriteTransaction.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace archive {

namespace {

QString sqlError(const QSqlError& e) { return WriteTransaction::ErrorText(e.text()); }

QString kindOf(const ArchiveRecord& r) { return r.day ? QStringLiteral("day") : QStringLiteral("event"); }

// Notes that a row of `ident` on `day` changed.
void noteChange(std::map<std::int32_t, QDate>* changed, std::int32_t ident, QDate day)
{
    QDate& first = (*changed)[ident];
    if (!first.isValid() || day < first)
        first = day;
}

} // namespace

bool Archive::store(const std::vector<ArchiveRecord>& records, Stored* stored, QString* error,
                    const std::vector<DayPart>& parts)
{
    // A row outside the archive's days could never be read back (RowDecoder).
    for (const ArchiveRecord& r : records) {
        if (!SupportedDays::Contains(r.start.day)) {
            *error = QStringLiteral("Archiv: Die Auslesung hat einen Eintrag vom %1. %2 Nichts wurde gespeichert.")
                         .arg(r.start.day.toString(QStringLiteral("dd.MM.yyyy")), SupportedDays::RangeText());
            return false;
        }
    }
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    WriteTransaction transaction(db, postgres_);
    ChangedDays changed;
    if (!transaction.started(error) || !renumberParts(parts, &changed, error))
        return false;
    // An event that was still running, or the day being recorded, has grown since it was
    // stored: its duration is brought up to date, an open event closed; the row and its
    // readout stay. A closed row is never opened again.
    QSqlQuery grow(db), insert(db);
    if (!grow.prepare(QStringLiteral("UPDATE records SET duration = :duration, open = :open WHERE ident = :ident "
                                     "AND kind = :kind AND start = :start AND code = :code AND seq = :seq "
                                     "AND (duration < :duration2 OR (open = 1 AND :open2 = 0))")) ||
        !insert.prepare(QStringLiteral("INSERT INTO records (ident, kind, start, code, seq, name, duration, readout, open) "
                                       "VALUES (:ident, :kind, :start, :code, :seq, :name, :duration, :readout, :open) "
                                       "ON CONFLICT (ident, kind, start, code, seq) DO NOTHING"))) {
        *error = sqlError(grow.lastError().isValid() ? grow.lastError() : insert.lastError());
        return false;
    }
    Stored counts;
    for (const ArchiveRecord& r : records) {
        const auto duration = static_cast<qint64>(r.duration);
        const int open = r.open ? 1 : 0;
        for (QSqlQuery* q : {&grow, &insert}) {
            q->bindValue(QStringLiteral(":ident"), r.ident);
            q->bindValue(QStringLiteral(":kind"), kindOf(r));
            q->bindValue(QStringLiteral(":start"), r.start.text());
            q->bindValue(QStringLiteral(":code"), r.code);
            q->bindValue(QStringLiteral(":seq"), r.seq);
            q->bindValue(QStringLiteral(":duration"), duration);
            q->bindValue(QStringLiteral(":open"), open);
        }
        grow.bindValue(QStringLiteral(":duration2"), duration);
        grow.bindValue(QStringLiteral(":open2"), open);
        if (!grow.exec()) {
            *error = sqlError(grow.lastError());
            return false;
        }
        const int grown = std::max(grow.numRowsAffected(), 0);
        counts.completed += grown;
        // A state has no name: an empty text, never NULL.
        insert.bindValue(QStringLiteral(":name"), r.name.isNull() ? QStringLiteral("") : r.name);
        insert.bindValue(QStringLiteral(":readout"), r.readout);
        if (!insert.exec()) {
            *error = sqlError(insert.lastError());
            return false;
        }
        const int added = std::max(insert.numRowsAffected(), 0);
        counts.added += added;
        if (grown + added > 0)
            noteChange(&changed, r.ident, r.start.day);
    }
    int closed = 0;
    if (!closeEnded(records, &closed, &changed, error))
        return false;
    counts.completed += closed;
    // The balances from each changed day on are made again when next read.
    for (const auto& [ident, day] : changed)
        if (!BalanceCheckpoints::Invalidate(db, ident, BalanceCheckpoints::FirstDayMoved(day), error))
            return false;
    std::set<std::int32_t> idents;
    for (const ArchiveRecord& r : records)
        idents.insert(r.ident);
    QSqlQuery open(db);
    open.prepare(QStringLiteral("SELECT COUNT(*) FROM records WHERE ident = :ident AND open = 1"));
    for (const std::int32_t ident : idents) {
        open.bindValue(QStringLiteral(":ident"), ident);
        if (!open.exec() || !open.next()) {
            *error = sqlError(open.lastError());
            return false;
        }
        counts.open += open.value(0).toInt();
    }
    open.finish();
    if (!transaction.commit(error))
        return false;
    *stored = counts;
    return true;
}

bool Archive::renumberParts(const std::vector<DayPart>& parts, ChangedDays* changed, QString* error)
{
    // Only rows not yet of their part move, and each keeps its number within the part.
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    QSqlQuery move(db);
    if (!move.prepare(QStringLiteral("UPDATE records SET seq = :base + seq % %1 WHERE ident = :ident AND kind = 'day' "
                                     "AND start = :day AND readout = :readout AND seq / %1 <> :part")
                          .arg(kDayPartStep))) {
        *error = sqlError(move.lastError());
        return false;
    }
    for (const DayPart& part : parts) {
        for (const QString& readout : part.readouts) {
            move.bindValue(QStringLiteral(":base"), part.part * kDayPartStep);
            move.bindValue(QStringLiteral(":ident"), part.ident);
            move.bindValue(QStringLiteral(":day"), part.day);
            move.bindValue(QStringLiteral(":readout"), readout);
            move.bindValue(QStringLiteral(":part"), part.part);
            if (!move.exec()) {
                *error = sqlError(move.lastError());
                return false;
            }
            if (move.numRowsAffected() > 0)
                noteChange(changed, part.ident, QDate::fromString(part.day, Qt::ISODate));
        }
    }
    return true;
}

bool Archive::closeEnded(const std::vector<ArchiveRecord>& records, int* closed, ChangedDays* changed, QString* error)
{
    // The rows of this readout by terminal, and the starts of its events in log order.
    std::map<std::int32_t, std::set<std::tuple<bool, StoredStart, int, int>>> held;
    std::map<std::int32_t, std::vector<StoredStart>> starts;
    for (const ArchiveRecord& r : records) {
        held[r.ident].insert({r.day, r.start, r.code, r.seq});
        if (!r.day)
            starts[r.ident].push_back(r.start);
    }
    records::LocalDayCutter days;
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    QSqlQuery open(db), close(db);
    // Through the index of open rows (records_open), which holds only the few rows still
    // running: "kind || ''" keeps SQLite from taking the unique index of ident and kind
    // instead, which would read every event the terminal ever recorded.
    if (!open.prepare(QStringLiteral("SELECT id, start, code, seq FROM records WHERE ident = :ident AND open = 1 "
                                     "AND kind || '' = 'event'")) ||
        !close.prepare(QStringLiteral("UPDATE records SET duration = :duration, open = 0 WHERE id = :id AND open = 1"))) {
        *error = sqlError(open.lastError().isValid() ? open.lastError() : close.lastError());
        return false;
    }
    for (const auto& [ident, events] : starts) {
        open.bindValue(QStringLiteral(":ident"), ident);
        if (!open.exec()) {
            *error = sqlError(open.lastError());
            return false;
        }
        std::vector<std::pair<qint64, qint64>> ends; // id, seconds
        while (open.next()) {
            // A start that is no stored event time matches no row of the readout and is left open.
            StoredStart start;
            if (!StoredStart::Parse(open.value(1).toString().toStdString(), false, &days, &start))
                continue;
            if (held[ident].count({false, start, open.value(2).toInt(), open.value(3).toInt()}))
                continue; // still in the terminal: this readout's own row tells its state
            const auto next = std::find_if(events.begin(), events.end(), [&](const StoredStart& s) { return !(s < start); });
            if (next == events.end() || start.skipped)
                continue;
            const qint64 seconds = next->skipped ? 0 : next->moment - start.moment;
            ends.emplace_back(open.value(0).toLongLong(), std::clamp<qint64>(seconds, 0, 0xFFFFFFFF));
            noteChange(changed, ident, start.day);
        }
        for (const auto& [id, seconds] : ends) {
            close.bindValue(QStringLiteral(":duration"), seconds);
            close.bindValue(QStringLiteral(":id"), id);
            if (!close.exec()) {
                *error = sqlError(close.lastError());
                return false;
            }
            *closed += std::max(close.numRowsAffected(), 0);
        }
    }
    return true;
}

} // namespace archive
