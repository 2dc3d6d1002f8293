/*
 * Turns a ".hld" file into summary tables. runSummary checks --by and --format and calls Run. Run
 * loads the file into a CHLminiDDoc, sums it with TimeSummary for the period, picks the key and
 * state columns and has Tables lay them out. Tables writes the same sums twice, once per
 * DurationStyle, as aligned text or as TSV; Csv gives a single table from reports::SummaryCsv and
 * cannot be chosen through the command's own flag check.
 */
#include "tools/SummaryCommand.h"

#include "readout/core/CHLminiDDoc.h"
#include "reports/SummaryCsv.h"
#include "reports/SummaryTable.h"
#include "tools/Output.h"

#include <ctime>

namespace hlctl::SummaryCommand {

namespace {

// Both constants are 2: a file or output error and a usage error end with the same status.
constexpr int kFileError = 2;
constexpr int kUsage = 2;

int runSummary(Invocation& in)
{
    // Without --by the period is day; a word that PeriodFromWord does not accept gives an empty
    // result and status 2.
    const auto period = records::PeriodFromWord(in.value("by", "day"));
    if (!period) {
        PrintLine(in.err, QStringLiteral("hlctl: --by erwartet day, week oder month"));
        return kUsage;
    }
    const QString format = in.value("format", "text");
    // Only text and tsv pass this check, so Csv is reached through Tables alone.
    if (format != QLatin1String("text") && format != QLatin1String("tsv")) {
        PrintLine(in.err, QStringLiteral("hlctl: --format erwartet text oder tsv"));
        return kUsage;
    }
    // The command's one argument is the ".hld" file.
    return Run(in.args.first(), *period, format == QLatin1String("tsv") ? Format::Tsv : Format::Text, in.out, in.err);
}

} // namespace

int Run(const QString& file, records::SummaryPeriod period, Format format, std::FILE* out, std::FILE* err)
{
    hlminid::CHLminiDDoc doc;
    QString error;
    if (!doc.loadFile(file, &error)) {
        PrintLine(err, file + QStringLiteral(": ") + error);
        return kFileError;
    }
    const auto summary = records::TimeSummary::FromImage(doc.image(), period, std::time(nullptr));
    const QByteArray text =
        Tables(summary, records::KeyColumnsOf(doc.image(), summary), records::StateColumnsOf(doc.image()), format);
    // Status 0 only if the bytes were written, the flush succeeded and the stream shows no error;
    // any of these failing gives 2.
    return WriteBytes(out, text) && std::fflush(out) == 0 && !std::ferror(out) ? 0 : kFileError;
}

QByteArray Tables(const records::TimeSummary& summary, std::vector<records::KeyColumn> keys,
                  records::StateColumns states, Format format)
{
    if (format == Format::Csv)
        return reports::SummaryCsv(summary, keys, states);
    // A name's control bytes would act on the user's terminal: shown escaped in the text
    // table, laid out as shown; the TSV keeps the bytes.
    if (format == Format::Text)
        for (records::KeyColumn& key : keys)
            key.name = Escaped(key.name);
    QByteArray text;
    // Hours:minutes first, then minutes; once the text holds the first table, a line feed is added
    // before the second.
    for (const auto style : {records::DurationStyle::HoursMinutes, records::DurationStyle::Minutes}) {
        const reports::SummaryTable table(summary, keys, style, states);
        if (!text.isEmpty())
            text += '\n';
        if (format == Format::Tsv) {
            text += table.Tsv();
        } else {
            // Each text table starts with a heading that names its unit.
            text += (style == records::DurationStyle::Minutes ? "Minuten\n" : "Stunden:Minuten\n");
            for (const QString& line : table.TextLines())
                text += line.toLocal8Bit() + '\n';
        }
    }
    return text;
}

std::vector<Command> Rows()
{
    return {
        {.name = "summary",
         .arguments = "DATEI [--by day|week|month] [--format text|tsv]",
         .summary = "Arbeitszeit einer .hld-Datei je F-Taste und Tag, Woche oder Monat",
         .manual = "Arbeitszeit einer .hld-Datei je F-Taste und Tag, Kalenderwoche oder Monat, mit den Summen je "
                   "Zeitraum und je Taste und der Zahl der Unterbrechungen (\"U\", \"Auto-U\") und der "
                   "Aus-/Einschaltungen; in Stunden:Minuten und in Minuten mit Hundertsteln. tsv schreibt "
                   "tabulatorgetrennt wie der ASCII-Export, für eine Tabellenkalkulation.",
         .minArgs = 1,
         .maxArgs = 1,
         .argumentsError = "summary erwartet eine .hld-Datei",
         .flags = {{.name = "by",
                    .help = "Zeitraum: day (Tag, Vorgabe), week (Kalenderwoche),\nmonth (Monat)",
                    .valueName = "ZEITRAUM"},
                   {.name = "format",
                    .help = "text (Tabelle, Vorgabe) oder tsv (Tabulatoren, für\neine Tabellenkalkulation)",
                    .valueName = "FORMAT"}},
         .run = runSummary},
    };
}

} // namespace hlctl::SummaryCommand
