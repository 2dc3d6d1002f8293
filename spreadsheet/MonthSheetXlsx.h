#pragma once
// The monthly timesheet's figures as worksheets, one per person: the heading, a row per
// calendar day (weekday, date, first start and last end as clock times, breaks, each
// activity, Ist, Soll and Gutschrift as durations that sum, the difference as a signed one,
// "+1:30", "-0:45", that sums too), the day's mark; the month's totals as formulas over the
// days; the balance before and after; the month's hour buckets ("Lohnarten", when it has
// any); the reasons of flagged days; the lines to sign. It prints as the PDF does
// (TimesheetPdf): across A4 and fitted to its width, the column titles on every page, the
// person and the page's number at each page's foot.
#include "spreadsheet/XlsxWorkbook.h"
#include "worktime/MonthSheet.h"

#include <QString>

#include <vector>

namespace spreadsheet {

class MonthSheetXlsx {
public:
    static constexpr int kHeaderRow = 4; // the heading in the rows above

    // Adds `sheet` as a worksheet named after the person; returns its index.
    static int Add(XlsxWorkbook& book, const worktime::MonthSheet& sheet);

    // A workbook of `sheets` saved to `path` as XlsxWorkbook::save does (false with `error`
    // set, an existing file unchanged; no sheets is refused).
    static bool Write(const std::vector<worktime::MonthSheet>& sheets, const QString& path, QString* error);
};

} // namespace spreadsheet
