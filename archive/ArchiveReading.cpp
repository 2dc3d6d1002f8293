// Reading the archive's rows: one statement per ident, in ident order, each row decoded as
// it is read and handed on.
#include "archive/Archive.h"

#include "archive/ArchiveQueries.h"
#include "archive/IdentWalk.h"
#include "archive/RowCursor.h"

#include <QSqlDatabase>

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
    return IdentWalk(db, filter).each([&](std::int32_t ident) {
        rows.bind(QStringLiteral(":ident"), ident);
        if (filter.from.isValid())
            rows.bind(QStringLiteral(":from"), filter.from.toString(Qt::ISODate));
        if (filter.to.isValid())
            rows.bind(QStringLiteral(":to"), filter.to.addDays(1).toString(Qt::ISODate));
        return rows.exec(error) && rows.each([&](const ArchiveRecord& record, qint64) { return visit(record); }, error);
    }, error);
}

} // namespace archive
