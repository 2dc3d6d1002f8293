#include "tools/SummaryCommand.h"

#include "readout/core/CHLminiDDoc.h"
#include "readout/core/SummaryCsv.h"
#include "readout/core/SummaryTable.h"
#include "tools/Output.h"

#include <ctime>

namespace hlctl {

namespace {

constexpr int kFileError = 2;

} // namespace

int SummaryCommand::Run(const QString& file, hlminid::SummaryPeriod period, Format format, std::FILE* out,
                        std::FILE* err)
{
    hlminid::CHLminiDDoc doc;
    QString error;
    if (!doc.loadFile(file, &error)) {
        std::fprintf(err, "%s\n", (file + QStringLiteral(": ") + error).toLocal8Bit().constData());
        return kFileError;
    }
    const auto summary = hlminid::TimeSummary::FromImage(doc.image(), period, std::time(nullptr));
    const QByteArray text =
        Tables(summary, hlminid::KeyColumnsOf(doc.image(), summary), hlminid::StateColumnsOf(doc.image()), format);
    const bool written =
        std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), out) == static_cast<std::size_t>(text.size());
    return written && std::fflush(out) == 0 && !std::ferror(out) ? 0 : kFileError;
}

QByteArray SummaryCommand::Tables(const hlminid::TimeSummary& summary, std::vector<hlminid::KeyColumn> keys,
                                  hlminid::StateColumns states, Format format)
{
    if (format == Format::Csv)
        return hlminid::SummaryCsv(summary, keys, states);
    // A name's control bytes would act on the user's terminal: shown escaped in the text
    // table, laid out as shown; the TSV keeps the bytes.
    if (format == Format::Text)
        for (hlminid::KeyColumn& key : keys)
            key.name = Escaped(key.name);
    QByteArray text;
    for (const auto style : {hlminid::DurationStyle::HoursMinutes, hlminid::DurationStyle::Minutes}) {
        const hlminid::SummaryTable table(summary, keys, style, states);
        if (!text.isEmpty())
            text += '\n';
        if (format == Format::Tsv) {
            text += table.Tsv();
        } else {
            text += (style == hlminid::DurationStyle::Minutes ? "Minuten\n" : "Stunden:Minuten\n");
            for (const QString& line : table.TextLines())
                text += line.toLocal8Bit() + '\n';
        }
    }
    return text;
}

} // namespace hlctl
