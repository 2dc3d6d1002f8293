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
    records->clear();
    return each(filter, [&](const ArchiveRecord& r) { records->push_back(r); return true; }, error);
}

bool Archive::each(const ArchiveFilter& filter, const RowVisitor& visit, QString* error)
{
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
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

bool Archive::startsInside(std::int32_t ident, QString* error)
{
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.setForwardOnly(true);
    if (!q.prepare(ArchiveQueries::StartOutside())) {
        *error = WriteTransaction::ErrorText(q.lastError().text());
        return false;
    }
    for (const char* name : {":ident1", ":ident2", ":ident3"})
        q.bindValue(QLatin1String(name), ident);
    q.bindValue(QStringLiteral(":first"), SupportedDays::FirstText());
    q.bindValue(QStringLiteral(":after"), SupportedDays::AfterLastText());
    if (!q.exec() || !q.next()) {
        *error = WriteTransaction::ErrorText(q.lastError().text());
        return false;
    }
    for (int column = 0; column < 3; ++column) {
        if (!q.value(column).isNull()) {
            *error = RowCursor::DamagedText(q.value(column).toLongLong(), QStringLiteral("Spalte start"));
            return false;
        }
    }
    return true;
}

} // namespace archive
