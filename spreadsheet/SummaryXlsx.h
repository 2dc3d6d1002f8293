#pragma once
// The "Auswertung" as a worksheet, from its typed table (reports::SummaryTable): a row per
// period (its first day as a date), a duration per key, the period's sum as a duration and in
// decimal hours, the counts of the states as numbers; a last row "Summe" of formulas over the
// column. Exact seconds, never the rounded values shown, so the spreadsheet's sums are the
// exact sums.
#include "reports/Table.h"
#include "spreadsheet/XlsxWorkbook.h"

#include <QString>

namespace spreadsheet {

class SummaryXlsx {
public:
    // The row of the header; the title stands in the first row above it.
    static constexpr int kHeaderRow = 2;

    // Adds a sheet named `sheetName` (as far as allowed) with `title` in its first row and
    // `table` (the Auswertung: "Zeitraum", the key durations, their "Summe", any counts; its
    // Period rows, then its Sum row) from kHeaderRow on; returns the sheet's index.
    static int Add(XlsxWorkbook& book, const QString& sheetName, const QString& title, const reports::Table& table);

    // The first column's title in a table of `kind` periods: `title` for days, "Woche ab",
    // "Monat"; and a period's first day as its cell there (a month's as a month).
    static QString PeriodTitle(records::SummaryPeriod kind, const QString& title);
    static XlsxCell PeriodCell(records::SummaryPeriod kind, QDate start);
};

} // namespace spreadsheet
