#include "tools/ArchiveCommands.h"

#include "archive/PersonLabel.h"
#include "archive/PersonSummaries.h"
#include "records/SummaryCsv.h"
#include "spreadsheet/SummaryXlsx.h"
#include "terminal/Cp1252.h"
#include "tools/Output.h"

namespace hlctl {

namespace {

constexpr int kFileError = 2;

} // namespace

QString ArchiveCommands::SummaryHeading(const QString& name, std::int32_t ident, QDate from, QDate to)
{
    return archive::PersonSummaries::Heading(name, ident, from, to);
}

int ArchiveCommands::Summary(const ArchiveQuery& query, records::SummaryPeriod period, SummaryCommand::Format format,
                             std::FILE* out, std::FILE* err)
{
    using Format = SummaryCommand::Format;
    archive::Archive archive;
    std::map<std::int32_t, QString> names;
    if (!OpenWithNames(archive, query, &names, err))
        return kFileError;
    bool first = true;
    if (format == Format::Csv && !WriteBytes(out, records::CsvByteOrderMark()))
        return kFileError;
    const auto person = [&](std::int32_t ident, const archive::PersonSummary& summary) {
        const auto [from, to] = archive::PersonSummaries::Span(query.filter, summary);
        const QString heading = SummaryHeading(archive::PersonLabel::Of(names, ident), ident, from, to);
        if (format == Format::Csv) {
            const QByteArray block = archive::PersonSummaries::CsvBlock(heading, summary, period, first);
            first = false;
            return WriteBytes(out, block);
        }
        QByteArray text = first ? QByteArray() : QByteArrayLiteral("\n");
        first = false;
        if (format == Format::Tsv) {
            std::string bytes;
            terminal::ToCp1252(heading, &bytes);
            text += QByteArray::fromStdString(bytes) + '\n';
        } else {
            text += heading.toLocal8Bit() + '\n';
        }
        text += SummaryCommand::Tables(summary.summary(period), summary.keys(), summary.states(), format);
        return WriteBytes(out, text);
    };
    QString error;
    if (!archive::PersonSummaries::Each(archive, query.filter, person, &error)) {
        if (!error.isEmpty())
            PrintLine(err, QStringLiteral("hlctl: ") + error);
        return kFileError;
    }
    return std::fflush(out) == 0 ? 0 : kFileError;
}

int ArchiveCommands::SummaryXlsx(const ArchiveQuery& query, records::SummaryPeriod period, const QString& output,
                                 std::FILE* err)
{
    archive::Archive archive;
    std::map<std::int32_t, QString> names;
    if (!OpenWithNames(archive, query, &names, err))
        return kFileError;
    spreadsheet::XlsxWorkbook book;
    bool any = false;
    const auto person = [&](std::int32_t ident, const archive::PersonSummary& summary) {
        any = true;
        const QString label = archive::PersonLabel::Of(names, ident);
        const auto [from, to] = archive::PersonSummaries::Span(query.filter, summary);
        const QString sheet = label == QString::number(ident) ? label : QStringLiteral("%1 %2").arg(ident).arg(label);
        spreadsheet::SummaryXlsx::Add(book, sheet, SummaryHeading(label, ident, from, to), summary.summary(period),
                                      summary.keys(), summary.states());
        return true;
    };
    QString error;
    if (!archive::PersonSummaries::Each(archive, query.filter, person, &error)) {
        if (!error.isEmpty())
            PrintLine(err, QStringLiteral("hlctl: ") + error);
        return kFileError;
    }
    if (!any)
        book.set(book.addSheet(QStringLiteral("Auswertung")), 0, 0,
                 spreadsheet::XlsxCell::Text(QStringLiteral("Keine Arbeitszeit in der Auswahl.")));
    if (book.save(output, &error))
        return 0;
    PrintLine(err, QStringLiteral("hlctl: ") + error);
    return kFileError;
}

} // namespace hlctl
