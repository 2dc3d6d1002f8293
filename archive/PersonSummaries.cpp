#include "archive/PersonSummaries.h"

#include "archive/CorrectedRows.h"
#include "archive/IdentWalk.h"

namespace archive {

bool PersonSummaries::Sum(Archive& archive, std::int32_t ident, const ArchiveFilter& filter, PersonSummary* person,
                          QString* error)
{
    ArchiveFilter rows;
    rows.ident = ident;
    // An event begun the evening before the first day may run into it.
    rows.from = filter.from.isValid() ? filter.from.addDays(-1) : QDate();
    rows.to = filter.to;
    return CorrectedRows::Each(archive, rows, [&](const ArchiveRecord& r) {
        person->add(r);
        return true;
    }, error);
}

bool PersonSummaries::Each(Archive& archive, const ArchiveFilter& filter, const Visitor& visit, QString* error)
{
    return IdentWalk(QSqlDatabase::database(archive.connection_, false), filter).each([&](std::int32_t ident) {
        PersonSummary person(filter.from, filter.to);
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
    return {filter.from.isValid() ? filter.from : summary.firstDay(), filter.to.isValid() ? filter.to : summary.lastDay()};
}

} // namespace archive
