#pragma once
// What draws and writes workbooks for hlctl, linked in: the table of its sheet module
// (SheetModule), and the same writers handed straight to the commands, as the tests run them
// in their own process.
#include "timesheet/MonthTimesheet.h"
#include "tools/SheetModule.h"

namespace hlctl::SheetWriters {

// The module's table: timesheet::MonthTimesheet::Write, spreadsheet::SummaryWorkbook::Write
// and WriteTargets, and a QGuiApplication.
const SheetModule& Table();

// Hands the timesheet (its sheets written by `writer`; tests put their own) and the summary
// workbooks to the commands of this process (WorktimeCommands, ArchiveCommands).
void HandIn(timesheet::MonthTimesheet::Writer writer = timesheet::MonthTimesheet::WriteSheets);

} // namespace hlctl::SheetWriters
