#pragma once
// The sums of every person of an archive over a span of days, as hlctl archive summary and
// hlminid's archive window show them: one PersonSummary per ident, fed the ident's rows of
// the span one at a time (Archive::each), so that what is held grows with the persons and
// their days, never with the rows. Each row counts once, whichever readouts it came from.
// (Reading the rows and cutting them here takes half the time of letting the database group
// them by day.)
#include "archive/Archive.h"
#include "archive/PersonSummary.h"

#include <QString>

#include <functional>
#include <map>

namespace archive {

class PersonSummaries {
public:
    // `summary` of `ident`, for each ident with an amount in the filter's days, in ident
    // order. The filter's days bound what counts: an event begun the evening before the
    // first day counts with its part inside. `visit` returns false to stop; Each then
    // returns false with *error as it was. A database error or a row that cannot be decoded
    // returns false with *error saying so.
    using Visitor = std::function<bool(std::int32_t ident, const PersonSummary& summary)>;
    static bool Each(Archive& archive, const ArchiveFilter& filter, const Visitor& visit, QString* error);
    // The sums of one ident into *person (made for the filter's days); the filter's idents
    // are not looked at. False with *error for a database error or a damaged row.
    static bool Sum(Archive& archive, std::int32_t ident, const ArchiveFilter& filter, PersonSummary* person,
                    QString* error);

    // The heading line of a person's table: "Müller, Anna (Ident-Nummer 1234), 01.12.2026 bis 31.12.2026".
    static QString Heading(const QString& label, std::int32_t ident, QDate from, QDate to);
    // The span a person's heading names: the filter's days, where the filter bounds them,
    // else the person's first and last day with an amount.
    static std::pair<QDate, QDate> Span(const ArchiveFilter& filter, const PersonSummary& summary);
};

} // namespace archive
