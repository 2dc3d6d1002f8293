#pragma once
// A summary as a table: periods down, keys across, then the period's total and the counts
// of the states; a last row "Summe" with the sums over all periods. The same cells serve
// the aligned text, the tab-separated lines for a spreadsheet, and a window's table.
//
// Every total is the sum of the cells it totals as they read: a reader who adds up a
// column or a row of the table gets its total, to the minute (h:mm) or the hundredth.
// Where a cell had to be rounded for that, the table says so below it (RoundingNote).
#include "records/HoursMinutes.h"
#include "records/TimeSummary.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace records {

class DataImage;

enum class DurationStyle {
    Minutes,      // minutes and hundredths, the listing's "%4d,%02d"
    HoursMinutes, // "h:mm", rounded to the nearest minute
};

struct KeyColumn {
    int code;     // 1..20
    QString name; // the key's name; empty when not known
};

// The columns of a readout's table: its keys F1 to F(key count), and any other key that
// holds time in `summary`.
std::vector<KeyColumn> KeyColumnsOf(const DataImage& image, const TimeSummary& summary);

// Whether a readout's table has the state columns: only event recording records states;
// daily statistics would show four columns of zeros.
enum class StateColumns { Shown, Left };
StateColumns StateColumnsOf(const DataImage& image);

class SummaryTable {
public:
    SummaryTable(const TimeSummary& summary, std::vector<KeyColumn> keys, DurationStyle style,
                 StateColumns states = StateColumns::Shown);

    // The header: "Zeitraum", "F01 name" .. (label and name), "Summe", then unless left out
    // "U", "Auto-U", "Aus", "Ein"; then one row per period and the row "Summe", all with
    // that many cells.
    const std::vector<QStringList>& cells() const { return cells_; }

    // "Summen der gerundeten Werte" when a duration cell reads other than its exact value
    // (so a total may differ from the exact sum of the seconds), else empty.
    const QString& roundingNote() const { return note_; }
    static const QString& RoundingNoteText();

    // Tab-separated, each line ending in a line feed; names in Windows-1252 as the export
    // writes them. Durations keep the blanks of their rule, as in the export. The rounding
    // note, if any, is a line of its own after the table.
    QByteArray Tsv() const;
    // The table in columns: the period left-aligned, every other cell right-aligned, two
    // blanks between columns; then the rounding note, if any.
    QStringList TextLines() const;

private:
    std::vector<QStringList> cells_;
    QString note_;
};

} // namespace records
