// Reading the archive's rows: one statement per ident, in ident order, each row decoded as
// it is read and handed on.
#include "archive/Archive.h"

#include "archive/ArchiveQueries.h"
#include "archive/RowCursor.h"
#include "archive/StoredRow.h"
#include "archive/WriteTransaction.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <limits>
#include <set>

namespace archive {

namespace {

QString sqlError(const QSqlError& e) { return WriteTransaction::ErrorText(e.text()); }

// The ident `found` (the smallest one of the rows left) as a number; false, with *error
// naming a row that holds it, when it is none an ident can be: such a row would otherwise be
// passed over, or found again and again.
bool identOf(const QSqlDatabase& db, const QVariant& found, std::int32_t* ident, QString* error)
{
    QByteArray bytes;
    const StoredValue value = StoredRow::ValueOf(found, &bytes);
    if (value.type == StoredValue::Type::Integer && value.integer >= std::numeric_limits<std::int32_t>::min() &&
        value.integer <= std::numeric_limits<std::int32_t>::max()) {
        *ident = static_cast<std::int32_t>(value.integer);
        return true;
    }
    QSqlQuery row(db);
    row.prepare(QStringLiteral("SELECT MIN(id) FROM records WHERE ident = :ident"));
    row.bindValue(QStringLiteral(":ident"), found);
    const QString id = row.exec() && row.next() ? row.value(0).toString() : QString();
    *error = QStringLiteral("Archiv: Die Zeile %1 der Tabelle records ist beschädigt (Spalte ident).").arg(id);
    return false;
}

} // namespace

bool Archive::select(const ArchiveFilter& filter, std::vector<ArchiveRecord>* records, QString* error)
{
    records->clear();
    return each(filter, [&](const ArchiveRecord& r) { records->push_back(r); return true; }, error);
}

bool Archive::each(const ArchiveFilter& filter, const RowVisitor& visit, QString* error)
{
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    QSqlQuery first(db), next(db);
    first.setForwardOnly(true);
    next.setForwardOnly(true);
    if (!first.prepare(ArchiveQueries::FirstIdent()) || !next.prepare(ArchiveQueries::FirstIdentAfter())) {
        *error = sqlError(first.lastError().isValid() ? first.lastError() : next.lastError());
        return false;
    }
    RowCursor rows(db);
    if (!rows.prepare(ArchiveQueries::RowsOfIdent(filter.from.isValid(), filter.to.isValid()), error))
        return false;
    // The idents asked for, in order; else every ident of the archive, found one by one.
    std::set<std::int32_t> asked(filter.idents.begin(), filter.idents.end());
    if (filter.ident) {
        if (!asked.empty() && !asked.count(*filter.ident))
            return true;
        asked = {*filter.ident};
    }
    auto asked_ = asked.begin();
    bool any = false; // an ident found before: the next one is looked for after it
    std::int32_t after = 0;
    for (;;) {
        std::int32_t ident = 0;
        if (!asked.empty()) {
            if (asked_ == asked.end())
                return true;
            ident = *asked_++;
        } else {
            QSqlQuery& q = any ? next : first;
            if (any)
                next.bindValue(QStringLiteral(":after"), after);
            if (!q.exec() || !q.next()) {
                *error = sqlError(q.lastError());
                return false;
            }
            const QVariant found = q.value(0);
            q.finish();
            if (found.isNull())
                return true;
            if (!identOf(db, found, &ident, error))
                return false;
            after = ident;
            any = true;
        }
        rows.bind(QStringLiteral(":ident"), ident);
        if (filter.from.isValid())
            rows.bind(QStringLiteral(":from"), filter.from.toString(Qt::ISODate));
        if (filter.to.isValid())
            rows.bind(QStringLiteral(":to"), filter.to.addDays(1).toString(Qt::ISODate));
        if (!rows.exec(error))
            return false;
        for (;;) {
            ArchiveRecord record;
            qint64 id = 0;
            const RowCursor::Step step = rows.next(&record, &id, error);
            if (step == RowCursor::Step::Failed)
                return false;
            if (step == RowCursor::Step::End)
                break;
            if (!visit(record))
                return false;
        }
        rows.finish();
    }
}

} // namespace archive
