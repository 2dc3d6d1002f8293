/*
 * Reads, checks and writes month closes: the versioned rows of month_closes, with their days in
 * closed_days. Read loads the versions a filter picks; Current reduces them to the latest version
 * per ident and month, kept only when it is closed(); LastBefore and Guard build on these two.
 * Store and Reopen each do all their writes inside one BookWrite::Transact: a close gets the next
 * version number, its days and a log line, a reopen fills the reopen columns of the current
 * version and logs it. Both invalidate the balance checkpoints of the month. RowsHash and
 * LastRecord give values a close stores about the month's rows.
 */
#include "archive/MonthCloses.h"

#include "archive/Actor.h"
#include "archive/BalanceCheckpoints.h"
#include "archive/BookLog.h"
#include "archive/BookWrite.h"
#include "archive/WriteTransaction.h"

#include "archive/ArchiveQueries.h"
#include "archive/RowCursor.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QSqlQuery>

#include <algorithm>
#include <map>
#include <tuple>

namespace archive {

namespace {

// The form month_closes.month holds; the day of `month` is dropped.
QString monthKey(QDate month) { return month.toString(QStringLiteral("yyyy-MM")); }

QVariant nullText() { return QVariant(QMetaType(QMetaType::QString)); }

} // namespace

bool MonthCloses::Read(QSqlDatabase db, std::optional<std::int32_t> ident, QDate month, std::vector<ClosedMonth>* closes,
                       QString* error, bool withDays)
{
    closes->clear();
    // "WHERE 1 = 1" lets each filter below be added with AND.
    QString sql = QStringLiteral("SELECT id, ident, month, version, closed_at, closed_by, balance, rows_hash, last_record, "
                                 "pdf, pdf_hash, reopened_at, reopened_by, reopen_reason FROM month_closes WHERE 1 = 1");
    BookWrite::Bindings bindings;
    if (ident) {
        sql += QStringLiteral(" AND ident = :ident");
        bindings.emplace_back(QStringLiteral(":ident"), *ident);
    }
    if (month.isValid()) {
        sql += QStringLiteral(" AND month = :month");
        bindings.emplace_back(QStringLiteral(":month"), monthKey(month));
    }
    // Ordering by version puts the highest version of one ident and month last, which Store relies
    // on.
    sql += QStringLiteral(" ORDER BY ident, month, version");
    // Close id to its index in *closes, so that the day rows can be attached after.
    std::map<qint64, std::size_t> byId;
    if (!BookWrite::Read(db, sql, bindings, [&](const QSqlQuery& q) {
            ClosedMonth c;
            c.id = q.value(0).toLongLong();
            c.ident = static_cast<std::int32_t>(q.value(1).toLongLong());
            // The stored "yyyy-MM" gets "-01" to parse as the month's first day; a value that does
            // not parse ends the read with an error.
            c.month = QDate::fromString(q.value(2).toString() + QStringLiteral("-01"), Qt::ISODate);
            c.version = q.value(3).toInt();
            c.closedAt = q.value(4).toString();
            c.closedBy = q.value(5).toString();
            c.balance = q.value(6).toLongLong();
            c.rowsHash = q.value(7).toString();
            c.lastRecord = q.value(8).toLongLong();
            c.pdf = q.value(9).toString();
            c.pdfHash = q.value(10).toString();
            c.reopenedAt = q.value(11).toString();
            c.reopenedBy = q.value(12).toString();
            c.reopenReason = q.value(13).toString();
            if (!c.month.isValid()) {
                *error = QStringLiteral("Archiv: Eine Zeile der Tabelle month_closes ist beschädigt (Monat \"%1\").")
                             .arg(q.value(2).toString());
                return false;
            }
            byId[c.id] = closes->size();
            closes->push_back(std::move(c));
            return true;
        }, error))
        return false;
    // The day rows are read only when asked for and when there is a close to attach them to.
    if (!withDays || closes->empty())
        return true;
    return BookWrite::Read(db,
                           QStringLiteral("SELECT close_id, day, worked, target, credited, difference FROM closed_days "
                                          "ORDER BY close_id, day"),
                           {}, [&](const QSqlQuery& q) {
                               const auto found = byId.find(q.value(0).toLongLong());
                               if (found != byId.end())
                                   (*closes)[found->second].days.push_back(
                                       {QDate::fromString(q.value(1).toString(), Qt::ISODate), q.value(2).toLongLong(),
                                        q.value(3).toLongLong(), q.value(4).toLongLong(), q.value(5).toLongLong()});
                               return true;
                           },
                           error);
}

bool MonthCloses::Read(Archive& archive, std::optional<std::int32_t> ident, QDate month, std::vector<ClosedMonth>* closes,
                       QString* error, bool withDays)
{
    return Read(QSqlDatabase::database(archive.connectionName(), false), ident, month, closes, error, withDays);
}

std::vector<ClosedMonth> MonthCloses::Current(const std::vector<ClosedMonth>& closes)
{
    // Per ident and month, a pointer to its highest version; the pointers point into `closes`,
    // which outlives this map.
    std::map<std::pair<std::int32_t, QDate>, const ClosedMonth*> latest;
    for (const ClosedMonth& c : closes) {
        const ClosedMonth*& kept = latest[{c.ident, c.month}];
        if (!kept || kept->version < c.version)
            kept = &c;
    }
    std::vector<ClosedMonth> current;
    // A month whose latest version is not closed() is left out, whatever its earlier versions; the
    // result is in ident, then month order.
    for (const auto& [key, c] : latest)
        if (c->closed())
            current.push_back(*c);
    return current;
}

bool MonthCloses::LastBefore(Archive& archive, std::int32_t ident, QDate day, std::optional<ClosedMonth>* closed,
                             QString* error)
{
    closed->reset();
    std::vector<ClosedMonth> closes;
    if (!Read(archive, ident, QDate(), &closes, error))
        return false;
    for (const ClosedMonth& c : Current(closes))
        if (c.month.addMonths(1) <= day && (!*closed || (*closed)->month < c.month))
            *closed = c;
    return true;
}

bool MonthCloses::Guard(QSqlDatabase db, std::optional<std::int32_t> ident, QDate from, QDate to, const QString& what,
                        QString* error)
{
    std::vector<ClosedMonth> closes;
    if (!Read(db, ident, QDate(), &closes, error))
        return false;
    for (const ClosedMonth& c : Current(closes)) {
        const QDate last = c.month.addMonths(1).addDays(-1);
        // A close counts when its month, first to last day, overlaps from..to; an invalid bound
        // leaves that side open. With `from` the 15th of a closed month, that month blocks, as its
        // last day lies after the 15th. The first such close stops with the error.
        if ((from.isValid() && last < from) || (to.isValid() && c.month > to))
            continue;
        *error = QStringLiteral("Archiv: Der Monat %1 ist für die Ident-Nummer %2 abgeschlossen; %3 würde ihn ändern "
                                "und wird nicht übernommen. Nur nach einer Wiedereröffnung mit Begründung "
                                "(hlctl archive reopen --month %1 --reason TEXT) ist das möglich.")
                     .arg(c.monthText())
                     .arg(c.ident)
                     .arg(what);
        return false;
    }
    return true;
}

bool MonthCloses::RowsHash(QSqlDatabase db, std::int32_t ident, QDate month, qint64 lastRecord, QString* hash,
                           QString* error)
{
    RowCursor rows(db);
    if (!rows.prepare(ArchiveQueries::RowsOfIdent(true, true), error))
        return false;
    rows.bind(QStringLiteral(":ident"), ident);
    // The month's first day and the next month's first day bound the rows of the month.
    rows.bind(QStringLiteral(":from"), month.toString(Qt::ISODate));
    rows.bind(QStringLiteral(":to"), month.addMonths(1).toString(Qt::ISODate));
    QCryptographicHash sum(QCryptographicHash::Sha256);
    QByteArray line;
    if (!rows.exec(error) || !rows.each([&](const ArchiveRecord& r, qint64 id) {
            // Rows with an id above lastRecord, written after the close, leave the hash as it was
            // when the month was closed.
            if (id > lastRecord)
                return true;
            // The buffer is reused; each row adds its list line, seq and name with a newline, in
            // the cursor's order.
            line.resize(0);
            r.appendListLine(&line);
            line += QByteArray::number(r.seq) + ' ' + r.name.toUtf8() + '\n';
            sum.addData(line);
            return true;
        }, error))
        return false;
    *hash = QString::fromLatin1(sum.result().toHex());
    return true;
}

bool MonthCloses::LastRecord(QSqlDatabase db, qint64* id, QString* error)
{
    *id = 0;
    // On an empty table MAX(id) is NULL, which toLongLong turns into 0.
    return BookWrite::Read(db, QStringLiteral("SELECT MAX(id) FROM records"), {}, [&](const QSqlQuery& q) {
        *id = q.value(0).toLongLong();
        return true;
    }, error);
}

bool MonthCloses::Store(Archive& archive, std::vector<ClosedMonth>* closes, QString* error)
{
    return BookWrite::Transact(archive, [&](QSqlDatabase db, WriteTransaction& transaction, QString* error) {
        for (ClosedMonth& c : *closes) {
            std::vector<ClosedMonth> before;
            // Read within the transaction, so the check and the insert see the same rows.
            if (!Read(db, c.ident, c.month, &before, error))
                return false;
            // A month whose latest version is closed cannot be closed again; one reopened before
            // can, under the next version.
            if (!Current(before).empty()) {
                *error = QStringLiteral("Archiv: Der Monat %1 ist für die Ident-Nummer %2 schon abgeschlossen.")
                             .arg(c.monthText())
                             .arg(c.ident);
                return false;
            }
            // `before` is ordered by version, so back() is the highest: with versions 1 and 2
            // present, 2 reopened, the new close is version 3.
            c.version = before.empty() ? 1 : before.back().version + 1;
            QVariant id;
            if (!BookWrite::Exec(db,
                                 {QStringLiteral("INSERT INTO month_closes (ident, month, version, closed_at, closed_by, "
                                                 "balance, rows_hash, last_record, pdf, pdf_hash) VALUES (:ident, :month, "
                                                 ":version, :at, :by, :balance, :rows, :last, :pdf, :pdfhash)%1")
                                      .arg(archive.postgres() ? QStringLiteral(" RETURNING id") : QString()),
                                  {{":ident", c.ident},
                                   {":month", monthKey(c.month)},
                                   {":version", c.version},
                                   {":at", c.closedAt},
                                   {":by", c.closedBy},
                                   {":balance", static_cast<qint64>(c.balance)},
                                   {":rows", c.rowsHash},
                                   {":last", c.lastRecord},
                                   {":pdf", c.pdf},
                                   {":pdfhash", c.pdfHash}}},
                                 error, nullptr, &id))
                return false;
            // Version and id are written back into the caller's closes; the day rows below refer
            // to this id.
            c.id = id.toLongLong();
            // From its end on the balances run from the Saldo stored here.
            if (!BalanceCheckpoints::Invalidate(db, c.ident, c.month, error))
                return false;
            for (const ClosedMonth::Day& d : c.days)
                if (!BookWrite::Exec(db,
                                     {QStringLiteral("INSERT INTO closed_days (close_id, day, worked, target, credited, "
                                                     "difference) VALUES (:id, :day, :worked, :target, :credited, :difference)"),
                                      {{":id", c.id},
                                       {":day", d.day.toString(Qt::ISODate)},
                                       {":worked", static_cast<qint64>(d.worked)},
                                       {":target", static_cast<qint64>(d.target)},
                                       {":credited", static_cast<qint64>(d.credited)},
                                       {":difference", static_cast<qint64>(d.difference)}}},
                                     error))
                    return false;
            LogLine line;
            line.action = QStringLiteral("Abschluss");
            line.ident = c.ident;
            line.subject = c.monthText();
            line.newValue = QStringLiteral("Version %1, Saldo %2 s, Zeilen %3, Stundenzettel %4 SHA-256 %5")
                                .arg(c.version)
                                .arg(c.balance)
                                .arg(c.rowsHash, c.pdf, c.pdfHash);
            // Any failure in this loop returns false from the whole Transact call; earlier closes
            // of the same call are not kept apart from it.
            if (!BookLog::Append(db, transaction, line, error))
                return false;
        }
        return true;
    }, error);
}

bool MonthCloses::Reopen(Archive& archive, QDate month, const std::vector<std::int32_t>& idents, const QString& reason,
                         QString* error)
{
    // Only whitespace counts as no reason, refused before anything is opened.
    const QString why = reason.trimmed();
    if (why.isEmpty()) {
        *error = QStringLiteral("Archiv: Eine Wiedereröffnung braucht eine Begründung.");
        return false;
    }
    return BookWrite::Transact(archive, [&](QSqlDatabase db, WriteTransaction& transaction, QString* error) {
        std::vector<ClosedMonth> closes;
        // All idents of the month are read; an empty `idents` reopens the month for every ident
        // closed in it.
        if (!Read(db, std::nullopt, month, &closes, error))
            return false;
        int reopened = 0;
        // One time stamp for every reopen done by this call.
        const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        for (const ClosedMonth& c : Current(closes)) {
            if (!idents.empty() && std::find(idents.begin(), idents.end(), c.ident) == idents.end())
                continue;
            LogLine line;
            line.action = QStringLiteral("Wiedereröffnung");
            line.ident = c.ident;
            line.subject = c.monthText();
            line.oldValue = QStringLiteral("abgeschlossen (Version %1)").arg(c.version);
            line.newValue = QStringLiteral("offen: ") + why;
            // Only the current version's row is updated; no new version is made, a later Store
            // adds it.
            if (!BookWrite::Exec(db,
                                 {QStringLiteral("UPDATE month_closes SET reopened_at = :at, reopened_by = :by, "
                                                 "reopen_reason = :reason WHERE id = :id"),
                                  {{":at", now}, {":by", Actor::Current()}, {":reason", why}, {":id", c.id}}},
                                 error) ||
                !BalanceCheckpoints::Invalidate(db, c.ident, c.month, error) ||
                !BookLog::Append(db, transaction, line, error))
                return false;
            ++reopened;
        }
        // No current close matched. The message names the ident only when exactly one was asked
        // for: idents {7} give "für die Ident-Nummer 7".
        if (reopened == 0) {
            *error = QStringLiteral("Archiv: Der Monat %1 ist%2 nicht abgeschlossen.")
                         .arg(month.toString(QStringLiteral("MM.yyyy")),
                              idents.size() == 1 ? QStringLiteral(" für die Ident-Nummer %1").arg(idents.front()) : QString());
            return false;
        }
        return true;
    }, error);
}

} // namespace archive
