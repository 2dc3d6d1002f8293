#pragma once
// A summary as a table: periods down, keys across, then the period's total and the counts
// of the states; a last row "Summe" (RowKind::Sum) with the sums over all periods. The same
// typed table serves the aligned text, the tab-separated lines for a spreadsheet, the CSV,
// the workbook and a window's table.
//
// Every total is the sum of the cells it totals as they read: a reader who adds up a
// column or a row of the table gets its total, to the minute (h:mm) or the hundredth.
// Where a cell had to be rounded for that, the table says so below it (roundingNote).
#include "records/SummaryColumns.h"
#include "records/TimeSummary.h"
#include "reports/Table.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace reports {

class SummaryTable {
public:
    SummaryTable(const records::TimeSummary& summary, std::vector<records::KeyColumn> keys,
                 records::DurationStyle style, records::StateColumns states = records::StateColumns::Shown);

    const Table& table() const { return table_; }

    // The header: "Zeitraum", "F01 name" .. (label and name), "Summe", then unless left out
    // "U", "Auto-U", "Aus", "Ein"; then one row per period and the row "Summe", all with
    // that many cells.
    const std::vector<QStringList>& cells() const { return cells_; }

    // "Summen der gerundeten Werte" when a duration cell reads other than its exact value
    // (so a total may differ from the exact sum of the seconds), else empty.
    const QString& roundingNote() const { return note_; }
    static const QString& RoundingNoteText() { return records::RoundingNoteText(); }

    // The header texts of a table with `keys` and `states`.
    static QStringList Columns(const std::vector<records::KeyColumn>& keys, records::StateColumns states);
    // The key columns' durations of `row` as `style` shows them, then their total: the sum of
    // those cells as they read.
    static std::vector<Cell> Durations(const records::SummaryRow& row, const std::vector<records::KeyColumn>& keys,
                                       records::DurationStyle style);

    // Tab-separated, each line ending in a line feed; names in Windows-1252 as the export
    // writes them. Durations keep the blanks of their rule, as in the export. The rounding
    // note, if any, is a line of its own after the table.
    QByteArray Tsv() const;
    // The table in columns: the period left-aligned, every other cell right-aligned, two
    // blanks between columns; then the rounding note, if any.
    QStringList TextLines() const;

private:
    Table table_;
    std::vector<QStringList> cells_;
    QString note_;
};

} // namespace reports
