/*
 * Streams the archive's summary as CSV. The byte order mark goes out first. Then, for each person
 * PersonSummaries::Each visits, the whole block built by Block goes to the sink at once, so no
 * more than one block is held.
 */
#include "reports/ArchiveCsv.h"

#include "archive/PersonLabel.h"
#include "archive/PersonSummaries.h"
#include "reports/SummaryCsv.h"
#include "reports/TableCsv.h"

namespace reports {

QByteArray ArchiveCsv::Block(const QString& heading, const archive::PersonSummary& summary,
                             records::SummaryPeriod period, bool first)
{
    // Every block but the first starts with a lone line feed, giving the empty line between
    // blocks. The heading is one field ended by "\r\n", and SummaryCsv supplies the table.
    return (first ? QByteArray() : QByteArrayLiteral("\n")) + TableCsv::Field(heading).toUtf8() + "\r\n" +
           SummaryCsv(summary.summary(period), summary.keys(), summary.states());
}

bool ArchiveCsv::Write(archive::Archive& archive, const archive::ArchiveFilter& filter,
                       const std::map<std::int32_t, QString>& names, records::SummaryPeriod period, const Sink& write,
                       QString* error)
{
    if (!write(TableCsv::ByteOrderMark()))
        return false;
    bool first = true;
    // The visitor's result is the sink's result, so a false from write reaches Each.
    const auto person = [&](std::int32_t ident, const archive::PersonSummary& summary) {
        const auto [from, to] = archive::PersonSummaries::Span(filter, summary);
        const QString heading =
            archive::PersonSummaries::Heading(archive::PersonLabel::Of(names, ident), ident, from, to);
        // first is captured by reference and cleared before writing, so only the first person
        // visited gets no leading empty line.
        const bool firstBlock = first;
        first = false;
        return write(Block(heading, summary, period, firstBlock));
    };
    return archive::PersonSummaries::Each(archive, filter, person, error);
}

} // namespace reports
