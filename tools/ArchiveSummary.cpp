/*
 * Implements the archive summary commands on an archive opened with OpenWithNames. Summary writes
 * either CSV through reports::ArchiveCsv or, for the other formats, a heading line and
 * SummaryCommand tables per person, all to a stream. SummaryXlsx hands the archive, filter and
 * names to a workbook writer installed beforehand through SetSummaryWorkbook. Both print their
 * failures on err and return status 2.
 */
#include "tools/ArchiveCommands.h"

#include "archive/PersonLabel.h"
#include "archive/PersonSummaries.h"
#include "reports/ArchiveCsv.h"
#include "terminal/Cp1252.h"
#include "tools/Output.h"

namespace hlctl {

namespace {

constexpr int kFileError = 2;

// Function-local static holding the workbook writer; it stays empty until SetSummaryWorkbook is
// called, and each later call replaces it.
ArchiveCommands::SummaryWorkbook& summaryWorkbook()
{
    static ArchiveCommands::SummaryWorkbook write;
    return write;
}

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
    QString error;
    const auto failed = [&] {
        if (!error.isEmpty())
            PrintLine(err, QStringLiteral("hlctl: ") + error);
        return kFileError;
    };
    // CSV is written in a single pass by ArchiveCsv with its own layout; the heading and table
    // code below serves only the other formats.
    if (format == Format::Csv) {
        if (!reports::ArchiveCsv::Write(archive, query.filter, names, period,
                                        [&](const QByteArray& bytes) { return WriteBytes(out, bytes); }, &error))
            return failed();
        return std::fflush(out) == 0 ? 0 : kFileError;
    }
    bool first = true;
    const auto person = [&](std::int32_t ident, const archive::PersonSummary& summary) {
        const auto [from, to] = archive::PersonSummaries::Span(query.filter, summary);
        const QString heading = SummaryHeading(archive::PersonLabel::Of(names, ident), ident, from, to);
        // An empty line separates persons: the first person gets none and every later one starts
        // with one.
        QByteArray text = first ? QByteArray() : QByteArrayLiteral("\n");
        first = false;
        // Tsv headings are converted to CP1252, while the other text formats use the local 8-bit
        // encoding.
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
    if (!archive::PersonSummaries::Each(archive, query.filter, person, &error))
        return failed();
    return std::fflush(out) == 0 ? 0 : kFileError;
}

void ArchiveCommands::SetSummaryWorkbook(SummaryWorkbook write) { summaryWorkbook() = std::move(write); }

int ArchiveCommands::SummaryXlsx(const ArchiveQuery& query, records::SummaryPeriod period, const QString& output,
                                 std::FILE* err)
{
    archive::Archive archive;
    std::map<std::int32_t, QString> names;
    if (!OpenWithNames(archive, query, &names, err))
        return kFileError;
    QString error;
    const SummaryWorkbook& write = summaryWorkbook();
    // With no writer installed, the error text says the workbook could not be written, so the
    // command still fails with a stated reason.
    if (!write)
        error = QStringLiteral("Die Arbeitsmappe konnte nicht geschrieben werden.");
    else if (write(archive, query.filter, names, period, output, &error))
        return 0;
    if (!error.isEmpty())
        PrintLine(err, QStringLiteral("hlctl: ") + error);
    return kFileError;
}

} // namespace hlctl
