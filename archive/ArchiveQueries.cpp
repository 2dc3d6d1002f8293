#include "archive/ArchiveQueries.h"

namespace archive {

QString ArchiveQueries::Columns()
{
    return QStringLiteral("r.id, r.ident, r.kind, r.start, r.code, r.seq, r.name, r.duration, r.readout, r.open");
}

QString ArchiveQueries::FirstIdent() { return QStringLiteral("SELECT MIN(ident) FROM records"); }

QString ArchiveQueries::FirstIdentAfter() { return QStringLiteral("SELECT MIN(ident) FROM records WHERE ident > :after"); }

QString ArchiveQueries::RowsOfIdent(bool from, bool to)
{
    return QStringLiteral("SELECT %1 FROM records r WHERE r.ident = :ident%2%3 ORDER BY r.start, r.id")
        .arg(Columns(), from ? QStringLiteral(" AND r.start >= :from") : QString(),
             to ? QStringLiteral(" AND r.start < :to") : QString());
}

QString ArchiveQueries::StartOutside()
{
    // The form by its length and its dashes: a pattern match per entry would cost twice as
    // much, and what has the dashes and a length of 10 or 19 is decoded, and refused, when
    // its days are read.
    return QStringLiteral("SELECT id FROM records WHERE ident = :ident AND (start IS NULL OR start < :first OR "
                          "start >= :after OR length(start) NOT IN (10, 19) OR substr(start, 5, 1) <> '-' OR "
                          "substr(start, 8, 1) <> '-') LIMIT 1");
}

QString ArchiveQueries::PendingExport()
{
    return QStringLiteral("SELECT %1 FROM records r WHERE r.id > :mark AND r.open = 0 AND NOT EXISTS "
                          "(SELECT 1 FROM export_rows e WHERE e.file = :file AND e.record = r.id) "
                          "UNION ALL SELECT %1 FROM export_waiting w JOIN records r ON r.id = w.record "
                          "WHERE w.file = :file2 AND r.open = 0 AND NOT EXISTS "
                          "(SELECT 1 FROM export_rows e WHERE e.file = :file3 AND e.record = r.id) ORDER BY 1")
        .arg(Columns());
}

} // namespace archive
