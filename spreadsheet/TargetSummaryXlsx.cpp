/*
 * Lays a working-time target table out as a worksheet: the title in row 0, the column titles at
 * kHeaderRow, a row per Period row, then the table's Sum row. A rounding note follows, one empty
 * row lower, when the table is rounded. Each sheet cell takes its type from the table cell's kind
 * through FigureOf.
 */
#include "spreadsheet/TargetSummaryXlsx.h"

#include "spreadsheet/SummaryXlsx.h"

#include <cmath>

namespace spreadsheet {

namespace {

// A figure's cell as the table shows it; an empty cell for none.
XlsxCell FigureOf(const reports::Cell& cell)
{
    // The seconds are rounded from the cell's hours, so a duration holds the figure the table has
    // rather than a finer one; for example, 1.5 hours gives 5400.
    const auto seconds = static_cast<std::int64_t>(std::llround(cell.hours() * 3600.0));
    switch (cell.kind) {
    case reports::CellKind::Duration:
        return XlsxCell::Duration(seconds);
    case reports::CellKind::SignedDuration:
        return XlsxCell::SignedDuration(seconds);
    case reports::CellKind::Count:
        return XlsxCell::Number(static_cast<double>(cell.shown));
    case reports::CellKind::Text:
        return XlsxCell::Text(cell.label);
    case reports::CellKind::Empty:
        break;
    }
    return {};
}

} // namespace

int TargetSummaryXlsx::Add(XlsxWorkbook& book, const QString& sheetName, const QString& title, const reports::Table& table)
{
    const int sheet = book.addSheet(sheetName);
    book.setBold(sheet, 0, 0, title);
    const int columns = static_cast<int>(table.columns.size());
    for (int c = 0; c < columns; ++c)
        book.setBold(sheet, kHeaderRow, c, c == 0 ? SummaryXlsx::PeriodTitle(table.period, table.columns[c]) : table.columns[c]);
    const int first = kHeaderRow + 1;
    int row = first;
    for (const reports::Row& r : table.rows) {
        if (r.kind != reports::RowKind::Period)
            continue;
        book.set(sheet, row, 0, SummaryXlsx::PeriodCell(table.period, r.start));
        // A cell past either the column count or the row's own cells is skipped.
        for (int c = 1; c < columns && c < static_cast<int>(r.cells.size()); ++c)
            book.set(sheet, row, c, FigureOf(r.cells[static_cast<std::size_t>(c)]));
        ++row;
    }
    const int last = row - 1;
    // An index that is not below rows.size() means there is no Sum row, and then no total row is
    // written.
    const std::size_t sums = table.find(reports::RowKind::Sum);
    if (sums < table.rows.size()) {
        const reports::Row& r = table.rows[sums];
        book.setBold(sheet, row, 0, r.cells.empty() ? QStringLiteral("Summe") : r.cells.front().text());
        for (int c = 1; c < columns && c < static_cast<int>(r.cells.size()); ++c) {
            XlsxCell cell = FigureOf(r.cells[static_cast<std::size_t>(c)]);
            const bool figure = cell.kind != XlsxCell::Kind::Empty && cell.kind != XlsxCell::Kind::Text;
            // Text and empty cells keep their values, and without period rows there is nothing to
            // refer to, so these figures stay plain.
            if (figure && last >= first) {
                const QString top = XlsxWorkbook::CellName(first, c);
                const QString bottom = XlsxWorkbook::CellName(last, c);
                // A balance is where the periods end, never their sum.
                cell = cell.withFormula(table.columns[c] == QLatin1String("Saldo")
                                            ? bottom
                                            : QStringLiteral("SUM(%1:%2)").arg(top, bottom));
            }
            book.set(sheet, row, c, cell);
        }
        ++row;
    }
    // Writing at row+1 leaves one empty row between the last row and the note.
    if (table.rounded)
        book.set(sheet, row + 1, 0, XlsxCell::Text(table.roundingNote()));
    return sheet;
}

} // namespace spreadsheet
