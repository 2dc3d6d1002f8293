#pragma once
// A summary as a table: periods down, keys across, then the period's total and the counts
// of the states; a last row "Summe" with the sums over all periods. The same cells serve
// the aligned text, the tab-separated lines for a spreadsheet, and a window's table.
#include "readout/core/TimeSummary.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace hlminid {

class DataImage;

enum class DurationStyle {
    Minutes,      // minutes and hundredths, the listing's "%4d,%02d"
    HoursMinutes, // "h:mm", rounded to the nearest minute
};

// "h:mm" of `seconds`, rounded to the nearest minute: 90 s "0:02", 3600 s "1:00".
QString FormatHoursMinutes(std::uint64_t seconds);

struct KeyColumn {
    int code;     // 1..20
    QString name; // the key's name; empty when not known
};

// The columns of a readout's table: its keys F1 to F(key count), and any other key that
// holds time in `summary`.
std::vector<KeyColumn> KeyColumnsOf(const DataImage& image, const TimeSummary& summary);

class SummaryTable {
public:
    SummaryTable(const TimeSummary& summary, std::vector<KeyColumn> keys, DurationStyle style);

    // The header: "Zeitraum", "F01 name" .. (label and name), "Summe", "U", "Auto-U", "Aus",
    // "Ein"; then one row per period and the row "Summe", all with that many cells.
    const std::vector<QStringList>& cells() const { return cells_; }

    // Tab-separated, each line ending in a line feed; names in Windows-1252 as the export
    // writes them. Durations keep the blanks of their rule, as in the export.
    QByteArray Tsv() const;
    // The table in columns: the period left-aligned, every other cell right-aligned, two
    // blanks between columns.
    QStringList TextLines() const;

private:
    std::vector<QStringList> cells_;
};

} // namespace hlminid
