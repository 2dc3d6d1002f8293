#pragma once
// The timesheet ("Stundenzettel") of a month, as hlctl archive timesheet and hlminid's
// archive window write it: the month of the persons asked for, or of every person with rows
// in it, evaluated against their target time, one sheet per person, written as the file's
// name asks: ".pdf" a PDF (TimesheetPdf), ".xlsx" a workbook with a worksheet per person
// (spreadsheet::MonthSheetXlsx), in any case; any other name is refused.
#include "archive/Archive.h"
#include "worktime/MonthSheet.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace timesheet {

class MonthTimesheet {
public:
    // Whether `path` ends in ".pdf" or ".xlsx" (any case); false with *error (German, naming
    // both) for any other name.
    static bool Accepts(const QString& path, QString* error);

    // `sheets` written to `path` as its ending asks (refused as Accepts does). False with
    // *error set when nothing was written; an existing file at `path` is then unchanged. A PDF
    // needs a QGuiApplication (TimesheetPdf).
    static bool WriteSheets(const std::vector<worktime::MonthSheet>& sheets, const QString& path, QString* error);

    // What writes the sheets once they are made: WriteSheets, or a test's own.
    using Writer = std::function<bool(const std::vector<worktime::MonthSheet>&, const QString&, QString*)>;

    // Writes the month of `month` (any day in it) for `idents` (in ident order, each once;
    // empty: every person with rows in the month) to `path`, each person named as in `names`
    // (Archive::names). Days after `today` owe nothing yet (TargetCalendar). False with
    // *error (German, for the user) when nothing was written: a name that is neither .pdf
    // nor .xlsx (refused before the archive is read), an archive that cannot be read, an
    // ident asked for that the archive does not know (no rows, no name, no plan, no opening
    // balance), a month in which no person has rows, or a file that could not be written; an
    // existing file at `path` is then unchanged.
    static bool Write(archive::Archive& archive, const std::map<std::int32_t, QString>& names, QDate month,
                      std::vector<std::int32_t> idents, const QString& path, QDate today, QString* error,
                      const Writer& writer = WriteSheets);
};

} // namespace timesheet
