/*
 * Converts SummaryTable's minutes table to CSV. Duration cells are turned into hours and other
 * cells are quoted only when needed; cells are joined with semicolons, lines end in CR LF, and the
 * result is UTF-8.
 */
#include "records/SummaryCsv.h"

namespace records {

namespace {

// A cell of the minutes table ("%4d,%02d": minutes and hundredths) in hours, two decimals.
QString hours(const QString& minutesCell)
{
    // For example, "  90,50" becomes 90.5 minutes, which divides to 1.508 and is written "1,51".
    // Text that does not parse reads as 0, giving "0,00".
    const double minutes = QString(minutesCell).trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    return QString::number(minutes / 60.0, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace

QString CsvField(const QString& text)
{
    if (!text.contains(QLatin1Char(';')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n')))
        return text;
    return QLatin1Char('"') + QString(text).replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
}

QByteArray SummaryCsv(const TimeSummary& summary, const std::vector<KeyColumn>& keys, StateColumns states)
{
    const SummaryTable table(summary, keys, DurationStyle::Minutes, states);
    // Column 0 is not a duration. Columns 1..keys.size() are the keys and the next column is the
    // sum. Row 0, the header, is never converted.
    const qsizetype durations = static_cast<qsizetype>(keys.size()) + 1;
    QStringList lines;
    for (std::size_t r = 0; r < table.cells().size(); ++r) {
        QStringList cells;
        for (qsizetype c = 0; c < table.cells()[r].size(); ++c) {
            const QString& cell = table.cells()[r][c];
            cells << (r > 0 && c >= 1 && c <= durations ? hours(cell) : CsvField(cell));
        }
        lines << cells.join(QLatin1Char(';'));
    }
    // The last line also ends in CR LF.
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

} // namespace records
