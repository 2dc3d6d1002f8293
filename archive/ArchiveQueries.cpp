#include "archive/ArchiveQueries.h"

namespace archive {

QString ArchiveQueries::Columns()
{
    return QStringLiteral("r.id, r.ident, r.kind, r.start, r.code, r.seq, r.name, r.duration, r.readout, r.open");
}

QString ArchiveQueries::FirstIdentAfter() { return QStringLiteral("SELECT MIN(ident) FROM records WHERE ident > :after"); }

QString ArchiveQueries::RowsOfIdent(bool from, bool to)
{
    return QStringLiteral("SELECT %1 FROM records r WHERE r.ident = :ident%2%3 ORDER BY r.start, r.id")
        .arg(Columns(), from ? QStringLiteral(" AND r.start >= :from") : QString(),
             to ? QStringLiteral(" AND r.start < :to") : QString());
}

} // namespace archive
