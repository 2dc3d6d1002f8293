#pragma once
// The working-time summary (hlctl archive summary --soll) as a worksheet, from its typed
// table (reports::TargetColumns::PeriodTable): a row per period (its first day as a date),
// then its "Summe". Whatever columns the table has are laid out by their cells' kinds:
// durations in [h]:mm, differences and balances as signed durations ("+1:30", "-4:15"), all
// of them numbers that sum, each the figure the table shows, so that the file sums what it
// shows. The "Summe" row holds formulas over the periods, but for the balance ("Saldo"),
// which is the last period's. The rounding note below, as the table has it.
#include "reports/Table.h"
#include "spreadsheet/XlsxWorkbook.h"

#include <QString>

namespace spreadsheet {

class TargetSummaryXlsx {
public:
    // The row of the header; the title stands in the first row above it.
    static constexpr int kHeaderRow = 2;

    // Adds a sheet named `sheetName` (as far as allowed) with `title` in its first row and
    // `table` (its Period rows, then its Sum row) from kHeaderRow on; returns the sheet's index.
    static int Add(XlsxWorkbook& book, const QString& sheetName, const QString& title, const reports::Table& table);
};

} // namespace spreadsheet
