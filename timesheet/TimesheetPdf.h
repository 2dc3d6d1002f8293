#pragma once
// The monthly timesheet ("Stundenzettel") as a PDF: one sheet per person and month, each
// starting on a new page. A sheet is the heading (office, person, month), a line per
// calendar day, the month's totals, the overtime balance before and after, the month's hour
// buckets as payroll pays them ("Lohnarten", when it has any), the notes of the flagged days
// and the signature lines; "Seite n von N" on every page counts the pages of
// that person's sheet, so each sheet stands alone when handed out. A4, portrait while the
// table is readable on it, else landscape; the font shrinks until the widest table fits.
//
// Needs a QGuiApplication (fonts and the PDF writer are Qt Gui's); a program without a
// display makes one on the "offscreen" platform. Without one, nothing is written.
#include "worktime/MonthSheet.h"

#include <QString>

#include <vector>

namespace timesheet {

// Writes `sheets` to `path` (bytes of a file name, used as they are) through a temporary
// file that replaces only a regular file. Returns false with `error` set (a German sentence
// for the user) when nothing was written: no sheets, no QGuiApplication, or the file could
// not be written (a directory, a pipe, a device at `path`, a full disk); an existing file
// at `path` is then unchanged.
bool WriteTimesheetPdf(const std::vector<worktime::MonthSheet>& sheets, const QString& path,
                       QString* error);

} // namespace timesheet
