/*
 * Lays a summary table out as a worksheet: the title in row 0, the header at kHeaderRow, a row per
 * Period row, then a "Summe" row. The column positions come from the table's Sum row, whose
 * leading Duration cells are the key durations followed by their total. A decimal-hours column is
 * inserted after the total, which moves every count column one to the right. Each cell holds the
 * exact seconds together with a formula, so a spreadsheet that recalculates gets the same figures.
 */
#include "spreadsheet/SummaryXlsx.h"

namespace spreadsheet {

QString SummaryXlsx::PeriodTitle(records::SummaryPeriod kind, const QString& title)
{
    if (kind == records::SummaryPeriod::Week)
        return QStringLiteral("Woche ab");
    if (kind == records::SummaryPeriod::Month)
        return QStringLiteral("Monat");
    return title;
}

XlsxCell SummaryXlsx::PeriodCell(records::SummaryPeriod kind, QDate start)
{
    return kind == records::SummaryPeriod::Month ? XlsxCell::MonthOf(start) : XlsxCell::Day(start);
}

int SummaryXlsx::Add(XlsxWorkbook& book, const QString& sheetName, const QString& title, const reports::Table& table)
{
    const int sheet = book.addSheet(sheetName);
    book.setBold(sheet, 0, 0, title);
    // The columns as the Sum row holds them: the durations (the keys, then their sum), then
    // the counts. The decimal hours go after the sum.
    const reports::Row& sums = table.rows.back();
    // The table's rows must not be empty, and their last one is taken as the Sum row. This counts
    // the Duration cells after its first cell: for keys A and B plus their total, durations is 3,
    // so keyCount is 2, sumColumn is 3 and hoursColumn is 4.
    int durations = 0;
    while (1 + durations < static_cast<int>(sums.cells.size()) &&
           sums.cells[static_cast<std::size_t>(1 + durations)].kind == reports::CellKind::Duration)
        ++durations;
    const int keyCount = durations - 1;
    const int sumColumn = 1 + keyCount;
    const int hoursColumn = sumColumn + 1;
    const records::SummaryPeriod kind = table.period;
    // The header as the table on screen names its columns, the decimal hours after "Summe".
    int column = 0;
    // Until the sum, a title's index is also its sheet column; the extra title goes right after
    // sumColumn, so every later title moves one column right.
    for (qsizetype i = 0; i < table.columns.size(); ++i) {
        book.setBold(sheet, kHeaderRow, column++, i == 0 ? PeriodTitle(kind, table.columns[i]) : table.columns[i]);
        if (i == sumColumn)
            book.setBold(sheet, kHeaderRow, column++, QStringLiteral("Summe (Stunden)"));
    }
    const auto cell = [](int row, int col) { return XlsxWorkbook::CellName(row, col); };
    // One row of numbers; a total gives each cell as a formula over the `first`..`last` rows.
    const auto putRow = [&](int row, const reports::Row& r, bool total, int first, int last) {
        const auto columnSum = [&](int col) {
            return QStringLiteral("SUM(%1:%2)").arg(cell(first, col), cell(last, col));
        };
        for (int k = 0; k < keyCount; ++k) {
            const XlsxCell value = XlsxCell::Duration(r.cells[static_cast<std::size_t>(1 + k)].seconds);
            book.set(sheet, row, 1 + k, total ? value.withFormula(columnSum(1 + k)) : value);
        }
        const std::int64_t seconds = r.cells[static_cast<std::size_t>(sumColumn)].seconds;
        // With no keys there is no range to add up, so the row's total is the constant formula 0.
        const QString rowSum = keyCount == 0 ? QStringLiteral("0")
                                             : QStringLiteral("SUM(%1:%2)").arg(cell(row, 1), cell(row, keyCount));
        book.set(sheet, row, sumColumn, XlsxCell::Duration(seconds).withFormula(total ? columnSum(sumColumn) : rowSum));
        book.set(sheet, row, hoursColumn,
                 XlsxCell::Hours(seconds).withFormula(QStringLiteral("%1*24").arg(cell(row, sumColumn))));
        for (std::size_t c = static_cast<std::size_t>(sumColumn) + 1; c < r.cells.size(); ++c) {
            // Count cell c of the table lands in sheet column c+1 because of the inserted hours
            // column.
            const int col = static_cast<int>(c) + 1; // after the decimal hours
            const XlsxCell count = XlsxCell::Number(static_cast<double>(r.cells[c].shown));
            book.set(sheet, row, col, total ? count.withFormula(columnSum(col)) : count);
        }
    };
    int row = kHeaderRow + 1;
    for (const reports::Row& r : table.rows) {
        if (r.kind != reports::RowKind::Period)
            continue;
        book.set(sheet, row, 0, PeriodCell(kind, r.start));
        putRow(row, r, false, 0, 0);
        ++row;
    }
    const int first = kHeaderRow + 1;
    const int last = row - 1;
    book.setBold(sheet, row, 0, QStringLiteral("Summe"));
    // Without Period rows, last is first-1, so the Summe row keeps plain values instead of a SUM
    // over an inverted range.
    putRow(row, sums, last >= first, first, last);
    return sheet;
}

} // namespace spreadsheet
