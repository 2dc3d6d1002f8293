/*
 * Builds the cells of a summary table once, in the constructor: a header, a row per period of the
 * TimeSummary, and a closing "Summe" row. Each key duration is first turned into the units its
 * cell shows, and every total is the sum of those units, so the totals add up as the cells read.
 * The constructor sets note_ when any key cell is not exact. Tsv and TextLines only render the
 * stored cells and note. KeyColumnsOf and StateColumnsOf choose the columns for a readout.
 */
#include "records/SummaryTable.h"

#include "records/DataImage.h"
#include "terminal/Cp1252.h"

#include <algorithm>
#include <cstdio>

namespace records {

namespace {

// The state codes in the order of SummaryState, which stateIndex in TimeSummary.cpp uses to fill
// stateCounts. The header's state words and rowCells' counts therefore fall into the same columns.
constexpr std::array<int, kSummaryStates> kStateCodes{DataImage::kStateU, DataImage::kStateAutoU,
                                                      DataImage::kStateAus, DataImage::kStateEin};

// A duration as its cell reads it, in the cell's unit: whole minutes for "h:mm" (rounded to
// the nearest), hundredths of a minute for the listing's rule (the hundredths rounded as
// that rule rounds them). Totals add these units, so they add up as the cells read.
std::uint64_t shownUnits(std::uint64_t seconds, DurationStyle style)
{
    // Rounds to the nearest minute, with half a minute rounding up: 89 s gives (89 + 30) / 60 = 1,
    // and 90 s gives 120 / 60 = 2.
    if (style == DurationStyle::HoursMinutes)
        return (seconds + 30) / 60;
    // Whole minutes times 100, plus the leftover seconds rounded to hundredths. For example, 100 s
    // gives 1 * 100 + (40 * 100 + 30) / 60 = 100 + 67 = 167, which reads "1,67". Since 167 * 3 =
    // 501 and 100 * 5 = 500, exact reports that cell as rounded.
    return seconds / 60 * 100 + ((seconds % 60) * 100 + 30) / 60;
}

// Whether `units` of the style say exactly `seconds`.
bool exact(std::uint64_t units, std::uint64_t seconds, DurationStyle style)
{
    // A minute is 60 s; a hundredth of a minute 3/5 s.
    return style == DurationStyle::HoursMinutes ? units * 60 == seconds : units * 3 == seconds * 5;
}

QString unitsText(std::uint64_t units, DurationStyle style)
{
    if (style == DurationStyle::HoursMinutes)
        return MinutesAsHoursMinutes(units);
    char text[48];
    // The minutes are padded to at least four characters with leading blanks, as the listing
    // writes them: 167 units becomes "   1,67". The 48-byte buffer holds any 64-bit value, and n
    // is the count of characters written.
    const int n = std::snprintf(text, sizeof text, "%4llu,%02llu", static_cast<unsigned long long>(units / 100),
                                static_cast<unsigned long long>(units % 100));
    return QString::fromLatin1(text, n);
}

// The shown units of one period: per key column, and their sum.
struct ShownRow {
    // keys holds one entry per key column, in the order of the constructor's keys. total is their
    // sum in shown units, never a rounding of the summed seconds.
    std::vector<std::uint64_t> keys;
    std::uint64_t total = 0;
};

// The row has the label, one cell per key, the total, and, only when the states are Shown, the
// four state counts. So it has exactly as many cells as the header built with the same keys and
// StateColumns.
QStringList rowCells(const QString& label, const ShownRow& shown, const std::array<int, kSummaryStates>& states,
                     DurationStyle style, StateColumns stateColumns)
{
    QStringList cells{label};
    for (const std::uint64_t units : shown.keys)
        cells << unitsText(units, style);
    cells << unitsText(shown.total, style);
    if (stateColumns == StateColumns::Shown)
        for (int count : states)
            cells << QString::number(count);
    return cells;
}

} // namespace

std::vector<KeyColumn> KeyColumnsOf(const DataImage& image, const TimeSummary& summary)
{
    std::vector<KeyColumn> keys;
    // Codes 1 to the image's key count always get a column. A higher code up to 20 gets one only
    // if the totals hold seconds for it, so keys used in the data but not configured still appear.
    // The name is looked up by the zero-based index code - 1.
    for (int code = 1; code <= 20; ++code) {
        if (code <= image.keyCount() || summary.totals().keySeconds[static_cast<std::size_t>(code - 1)] != 0)
            keys.push_back({code, image.GetFTastName(code - 1)});
    }
    return keys;
}

StateColumns StateColumnsOf(const DataImage& image)
{
    // Only event recording records states, so daily statistics leave the four state columns out.
    return image.eventRecording() ? StateColumns::Shown : StateColumns::Left;
}

const QString& SummaryTable::RoundingNoteText()
{
    // A function-local static built once, on the first call. The returned reference stays valid
    // for the program's life.
    static const QString text = QStringLiteral("Summen der gerundeten Werte");
    return text;
}

SummaryTable::SummaryTable(const TimeSummary& summary, std::vector<KeyColumn> keys, DurationStyle style,
                           StateColumns states)
{
    QStringList header{QStringLiteral("Zeitraum")};
    for (const KeyColumn& key : keys)
        {
        // The key label is trimmed, and the name follows it after one blank when known. Otherwise
        // the cell holds the label alone.
        const QString label = FKeyLabels(key.code - 1).trimmed();
        header << (key.name.isEmpty() ? label : label + QLatin1Char(' ') + key.name);
    }
    header << QStringLiteral("Summe");
    if (states == StateColumns::Shown)
        for (int code : kStateCodes)
            header << StateWord(code);
    cells_.push_back(header);

    bool rounded = false;
    ShownRow sums;
    // Sized to the key count up front, so sums.keys[k] lines up with keys[k] for every row.
    sums.keys.assign(keys.size(), 0);
    for (const SummaryRow& row : summary.rows()) {
        ShownRow shown;
        for (std::size_t k = 0; k < keys.size(); ++k) {
            // keySeconds is indexed by code - 1, so code 1 (F1) reads index 0.
            const std::uint64_t seconds = row.keySeconds[static_cast<std::size_t>(keys[k].code - 1)];
            const std::uint64_t units = shownUnits(seconds, style);
            // Only key cells can be inexact. Every total is built from already rounded units, so
            // it never adds a rounding of its own.
            rounded = rounded || !exact(units, seconds, style);
            shown.keys.push_back(units);
            // The row total adds shown units. For example, two keys of 89 s each show 1 minute
            // apiece, so the total reads 2, while 178 s rounded alone would read 3.
            shown.total += units;
            sums.keys[k] += units;
        }
        sums.total += shown.total;
        cells_.push_back(rowCells(PeriodLabel(row.start, summary.kind()), shown, row.stateCounts, style, states));
    }
    // The last row's key cells and total are the column sums of shown units. Its state counts come
    // straight from the summary's totals, since counts need no rounding.
    cells_.push_back(rowCells(QStringLiteral("Summe"), sums, summary.totals().stateCounts, style, states));
    if (rounded)
        note_ = RoundingNoteText();
}

QByteArray SummaryTable::Tsv() const
{
    QByteArray lines;
    for (const QStringList& row : cells_) {
        std::string bytes;
        // Every text here comes from ASCII or from Windows-1252 key names, so it converts.
        terminal::ToCp1252(row.join(QLatin1Char('\t')), &bytes);
        // Every row, header included, ends in a single line feed.
        lines += QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())) + '\n';
    }
    if (!note_.isEmpty())
        lines += note_.toLatin1() + '\n';
    return lines;
}

QStringList SummaryTable::TextLines() const
{
    // One width per header cell. Every row has as many cells as the header, so the header's size
    // covers them all.
    std::vector<qsizetype> widths(static_cast<std::size_t>(cells_.front().size()), 0);
    for (const QStringList& row : cells_)
        for (qsizetype c = 0; c < row.size(); ++c)
            widths[static_cast<std::size_t>(c)] = std::max(widths[static_cast<std::size_t>(c)], row[c].size());
    QStringList lines;
    for (const QStringList& row : cells_) {
        // Padding never truncates, since no cell is wider than its column's width.
        QString line = row.front().leftJustified(widths.front());
        for (qsizetype c = 1; c < row.size(); ++c)
            line += QStringLiteral("  ") + row[c].rightJustified(widths[static_cast<std::size_t>(c)]);
        lines << line;
    }
    if (!note_.isEmpty())
        lines << note_;
    return lines;
}

} // namespace records
