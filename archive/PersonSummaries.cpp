/*
 * Adds up one person's rows over a span and walks all persons. Sum reads the ident's corrected
 * rows one day wider on each side, feeds them to a PersonSummary and finishes it. It first tells
 * the summary whether a work period is already open when those rows begin. Each lets IdentWalk
 * choose the idents, builds a fresh summary for each ident over the filter's days, and hands only
 * summaries that are not empty to the visitor.
 */
#include "archive/PersonSummaries.h"

#include "archive/CorrectedRows.h"
#include "archive/IdentWalk.h"
#include "archive/WorktimeBook.h"

namespace archive {

bool PersonSummaries::Sum(Archive& archive, std::int32_t ident, const ArchiveFilter& filter, PersonSummary* person,
                          QString* error)
{
    ArchiveFilter rows;
    rows.ident = ident;
    // An event begun the evening before the first day may run into it; the "Aus" after
    // midnight that ends the last day's work period tells whether it lasted too long.
    rows.from = filter.from.isValid() ? filter.from.addDays(-1) : QDate();
    rows.to = filter.to.isValid() ? filter.to.addDays(1) : QDate();
    bool open = false;
    // Only a bounded start can lie inside a period; an unbounded read starts at the first row.
    if (rows.from.isValid() && !CorrectedRows::OpenAt(archive, ident, rows.from, &open, error))
        return false;
    if (open)
        person->beginInsidePeriod();
    if (!CorrectedRows::Each(archive, rows, [&](const ArchiveRecord& r) {
            person->add(r);
            return true;
        }, error))
        return false;
    person->finish();
    return true;
}

bool PersonSummaries::Each(Archive& archive, const ArchiveFilter& filter, const Visitor& visit, QString* error)
{
    return IdentWalk(QSqlDatabase::database(archive.connection_, false), filter).each([&](std::int32_t ident) {
        PersonSummary person(filter.from, filter.to);
        // An empty summary is skipped without calling visit, and the walk goes on. A failing Sum
        // or a false from visit stops it.
        return Sum(archive, ident, filter, &person, error) && (person.empty() || visit(ident, person));
    }, error);
}

QString PersonSummaries::Heading(const QString& label, std::int32_t ident, QDate from, QDate to)
{
    return QStringLiteral("%1 (Ident-Nummer %2), %3 bis %4")
        .arg(label)
        .arg(ident)
        .arg(from.toString(QStringLiteral("dd.MM.yyyy")), to.toString(QStringLiteral("dd.MM.yyyy")));
}

std::pair<QDate, QDate> PersonSummaries::Span(const ArchiveFilter& filter, const PersonSummary& summary)
{
    // Each end is chosen on its own, so a filter with only a start uses the person's last day as
    // the end.
    return {filter.from.isValid() ? filter.from : summary.firstDay(), filter.to.isValid() ? filter.to : summary.lastDay()};
}

} // namespace archive
