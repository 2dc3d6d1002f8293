#pragma once
// The "Auswertung" as a worksheet: a row per period (its first day as a date), a duration
// per key, the period's sum as a duration and in decimal hours, the counts of the states;
// a last row "Summe" of formulas over the column. Exact seconds, never the rounded texts,
// so the spreadsheet's sums are the exact sums.
#include "records/SummaryTable.h"
#include "records/TimeSummary.h"
#include "spreadsheet/XlsxWorkbook.h"

#include <QString>

#include <vector>

namespace spreadsheet {

class SummaryXlsx {
public:
    // The row of the header; the title stands in the first row above it.
    static constexpr int kHeaderRow = 2;

    // Adds a sheet named `sheetName` (as far as allowed) with `title` in its first row and
    // the table of `summary` over the columns `keys` (the state counts as `states` says) from
    // kHeaderRow on; returns the sheet's index.
    static int Add(XlsxWorkbook& book, const QString& sheetName, const QString& title,
                   const records::TimeSummary& summary, const std::vector<records::KeyColumn>& keys,
                   records::StateColumns states);
};

} // namespace spreadsheet
