#pragma once
// The monthly timesheet ("Stundenzettel") as a PDF: one sheet per person and month, each
// starting on a new page, every page numbered "Seite n von N".
#include "worktime/MonthSheet.h"

#include <QString>

#include <vector>

namespace timesheet {

// Writes `sheets` to `path` (bytes of a file name, used as they are) through a temporary
// file that replaces only a regular file. Returns false with `error` set (a German sentence
// for the user) when nothing was written; an existing file at `path` is then unchanged.
bool WriteTimesheetPdf(const std::vector<worktime::MonthSheet>& sheets, const QString& path,
                       QString* error);

} // namespace timesheet
