// Reading the archive's rows: one statement per ident, in ident order, each row decoded as
// it is read and handed on.
#include "archive/Archive.h"

#include "archive/ArchiveQueries.h"
#include "archive/IdentWalk.h"
#include "archive/RowCursor.h"
#include "archive/SupportedDays.h"
#include "archive/WriteTransaction.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace archive {

bool Archive::select(const ArchiveFilter& filter, std::vector<ArchiveRecord>* records, QString* error)
{
    // Cleared first, so after a failure *records holds only the rows read before it.
    records->clear();
    return each(filter, [&](const ArchiveRecord& r) { records->push_back(r); return true; }, error);
}

bool Archive::each(const ArchiveFilter& filter, const RowVisitor& visit, QString* error)
{
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    // One statement is prepared for all idents; each ident only rebinds its values before it runs.
    RowCursor rows(db);
    if (!rows.prepare(ArchiveQueries::RowsOfIdent(filter.from.isValid(), filter.to.isValid()), error))
        return false;
    const bool someDays = filter.from.isValid() || filter.to.isValid();
    return IdentWalk(db, filter).each([&](std::int32_t ident) {
        // A listing of all the days meets every row itself.
        if (someDays && !startsInside(ident, error))
            return false;
        rows.bind(QStringLiteral(":ident"), ident);
        if (filter.from.isValid())
            rows.bind(QStringLiteral(":from"), filter.from.toString(Qt::ISODate));
        if (filter.to.isValid())
            rows.bind(QStringLiteral(":to"), filter.to.addDays(1).toString(Qt::ISODate));
        return rows.exec(error) && rows.each([&](const ArchiveRecord& record, qint64) { return visit(record); }, error);
    }, error);
}

// Each ident's seeks run at most once per Archive: startsChecked_ remembers every ident that
// passed.
bool Archive::startsInside(std::int32_t ident, QString* error)
{
    if (startsChecked_.count(ident))
        return true;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.setForwardOnly(true);
    if (!q.prepare(ArchiveQueries::StartOutside(postgres_))) {
        *error = WriteTransaction::ErrorText(q.lastError().text());
        return false;
    }
    q.bindValue(QStringLiteral(":ident"), ident);
    q.bindValue(QStringLiteral(":ident2"), ident);
    q.bindValue(QStringLiteral(":ident3"), ident);
    q.bindValue(QStringLiteral(":first"), SupportedDays::FirstText());
    q.bindValue(QStringLiteral(":after"), SupportedDays::AfterLastText());
    if (!q.exec()) {
        *error = WriteTransaction::ErrorText(q.lastError().text());
        return false;
    }
    // Any id returned is a row whose start a query of some days would pass over unseen, so the
    // read stops with that row named as damaged.
    if (q.next()) {
        *error = RowCursor::DamagedText(q.value(0).toLongLong(), QStringLiteral("Spalte start"));
        return false;
    }
    // A false next() can also mean a failed read, told apart here from an empty result.
    if (q.lastError().isValid()) {
        *error = WriteTransaction::ErrorText(q.lastError().text());
        return false;
    }
    // Only a clean check is remembered; an ident that failed is checked again on the next call.
    startsChecked_.insert(ident);
    return true;
}

} // namespace archive
