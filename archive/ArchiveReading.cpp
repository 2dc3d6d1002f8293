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
    IdentWalk idents(db, filter);
    ArchiveRecord record; // one for every row: its buffers are reused
    for (;;) {
        std::int32_t ident = 0;
        const IdentWalk::Step step = idents.next(&ident, error);
        if (step != IdentWalk::Step::Ident)
            return step == IdentWalk::Step::End;
        rows.bind(QStringLiteral(":ident"), ident);
        if (filter.from.isValid())
            rows.bind(QStringLiteral(":from"), filter.from.toString(Qt::ISODate));
        if (filter.to.isValid())
            rows.bind(QStringLiteral(":to"), filter.to.addDays(1).toString(Qt::ISODate));
        if (!rows.exec(error))
            return false;
        for (;;) {
            qint64 id = 0;
            const RowCursor::Step step = rows.next(&record, &id, error);
            if (step == RowCursor::Step::Failed)
                return false;
            if (step == RowCursor::Step::End)
                break;
            if (!visit(record))
                return false;
        }
    }
}

} // namespace archive
