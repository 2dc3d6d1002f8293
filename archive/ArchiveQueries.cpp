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

QString ArchiveQueries::OddStart()
{
    return QStringLiteral("(start IS NULL OR length(start) NOT IN (10, 19) OR substr(start, 5, 1) <> '-' OR "
                          "substr(start, 8, 1) <> '-')");
}

QString ArchiveQueries::StartOutside(bool postgres)
{
    // Seeks, whatever the archive's size: two in the index of ident and start for a start
    // that sorts outside the supported days (a text before 1970 or from 2100 on, a blob after
    // every text), one in the partial index records_odd_start, which holds only the rows whose
    // start has not the form of one. SQLite is told to take that index (it would rather read
    // the covering one of ident and start); PostgreSQL's planner finds it by its condition,
    // which stands here word for word. A start of the right form that is still no day is
    // refused where its day is read.
    return QStringLiteral("SELECT id FROM records WHERE ident = :ident AND start < :first UNION ALL "
                          "SELECT id FROM records WHERE ident = :ident2 AND start >= :after UNION ALL "
                          "SELECT id FROM records %1WHERE ident = :ident3 AND %2 LIMIT 1")
        .arg(postgres ? QString() : QStringLiteral("INDEXED BY records_odd_start "), OddStart());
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
