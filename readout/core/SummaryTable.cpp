/*
 * Builds the summary table once, in the constructor, as a grid of strings, and then renders that
 * grid two ways. The first row is a header; then comes one row per period of the TimeSummary and a
 * closing "Summe" row with the totals. rowCells fills every data row in the header's column order:
 * the label, one duration per chosen key, the period's total, then the state counts. Tsv joins
 * each row with tabs and converts it to Windows-1252. TextLines pads each column to its widest
 * cell.
 */
#include "readout/core/SummaryTable.h"

#include "readout/core/DataImage.h"
#include "terminal/Cp1252.h"

#include <algorithm>

namespace hlminid {

namespace {

// The header names the states in this order. rowCells writes row.stateCounts in the order they are
// stored and never looks them up by these codes.
constexpr std::array<int, kSummaryStates> kStateCodes{DataImage::kStateU, DataImage::kStateAutoU,
                                                      DataImage::kStateAus, DataImage::kStateEin};

QString duration(std::uint64_t seconds, DurationStyle style)
{
    // Minutes uses DataImage's listing format; any other style falls through to "h:mm".
    return style == DurationStyle::Minutes ? DataImage::FormatDuration(seconds) : FormatHoursMinutes(seconds);
}

QStringList rowCells(const QString& label, const SummaryRow& row, const std::vector<KeyColumn>& keys,
                     DurationStyle style)
{
    QStringList cells{label};
    for (const KeyColumn& key : keys)
        cells << duration(row.keySeconds[static_cast<std::size_t>(key.code - 1)], style);
    cells << duration(row.seconds, style);
    for (int count : row.stateCounts)
        cells << QString::number(count);
    return cells;
}

} // namespace

QString FormatHoursMinutes(std::uint64_t seconds)
{
    // Adding 30 before dividing rounds to the nearest minute. 89 s gives 119/60 = 1 minute,
    // "0:01"; 90 s gives 120/60 = 2 minutes, "0:02".
    const std::uint64_t minutes = (seconds + 30) / 60;
    // Hours are not capped at 24: 90000 s gives 1500 minutes, "25:00". The minutes are padded to
    // two digits with a zero.
    return QStringLiteral("%1:%2").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

std::vector<KeyColumn> KeyColumnsOf(const DataImage& image, const TimeSummary& summary)
{
    std::vector<KeyColumn> keys;
    // Keys up to the readout's key count always get a column, even with no time. A higher key gets
    // a column only when the totals show time on it.
    for (int code = 1; code <= 20; ++code) {
        if (code <= image.keyCount() || summary.totals().keySeconds[static_cast<std::size_t>(code - 1)] != 0)
            keys.push_back({code, image.GetFTastName(code - 1)});
    }
    return keys;
}

SummaryTable::SummaryTable(const TimeSummary& summary, std::vector<KeyColumn> keys, DurationStyle style)
{
    QStringList header{QStringLiteral("Zeitraum")};
    for (const KeyColumn& key : keys)
        {
        // The trimmed key label stands alone when the name is empty; otherwise the name follows it
        // after one blank.
        const QString label = FKeyLabels(key.code - 1).trimmed();
        header << (key.name.isEmpty() ? label : label + QLatin1Char(' ') + key.name);
    }
    header << QStringLiteral("Summe");
    for (int code : kStateCodes)
        header << StateWord(code);
    cells_.push_back(header);
    for (const SummaryRow& row : summary.rows())
        cells_.push_back(rowCells(PeriodLabel(row.start, summary.kind()), row, keys, style));
    cells_.push_back(rowCells(QStringLiteral("Summe"), summary.totals(), keys, style));
}

QByteArray SummaryTable::Tsv() const
{
    QByteArray lines;
    for (const QStringList& row : cells_) {
        std::string bytes;
        // Every text here comes from ASCII or from Windows-1252 key names, so it converts.
        terminal::ToCp1252(row.join(QLatin1Char('\t')), &bytes);
        lines += QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())) + '\n';
    }
    return lines;
}

QStringList SummaryTable::TextLines() const
{
    // The header row's cell count sets the number of columns. cells_ always holds at least the
    // header and the totals row, so front() is valid.
    std::vector<qsizetype> widths(static_cast<std::size_t>(cells_.front().size()), 0);
    for (const QStringList& row : cells_)
        for (qsizetype c = 0; c < row.size(); ++c)
            widths[static_cast<std::size_t>(c)] = std::max(widths[static_cast<std::size_t>(c)], row[c].size());
    QStringList lines;
    for (const QStringList& row : cells_) {
        // The first column is left-aligned to its widest cell. Every later cell is right-aligned,
        // with two blanks before it.
        QString line = row.front().leftJustified(widths.front());
        for (qsizetype c = 1; c < row.size(); ++c)
            line += QStringLiteral("  ") + row[c].rightJustified(widths[static_cast<std::size_t>(c)]);
        lines << line;
    }
    return lines;
}

} // namespace hlminid
