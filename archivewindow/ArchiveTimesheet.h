#pragma once
// The monthly timesheet ("Stundenzettel") of the archive window: the month of one person or
// of every person with rows in it, as a PDF (one sheet per person, each from a new page) or,
// for a path ending in ".xlsx", as a workbook with a worksheet per person. The same
// WorktimeEvaluation and writers as hlctl archive timesheet.
#include "archive/Archive.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <map>
#include <optional>

namespace archivewindow {

class ArchiveTimesheet {
public:
    // Whether `path` names a workbook (".xlsx", any case) rather than a PDF.
    static bool IsWorkbook(const QString& path);

    // Writes the month of `month` (any day in it) for `ident` (none: every person with rows
    // in the month) to `path`. False with *error (German, for the user) when nothing was
    // written: the archive could not be read, no person has rows in the month, or the file
    // could not be written; an existing file at `path` is then unchanged. Days after `today`
    // owe nothing yet (TargetCalendar).
    static bool Write(archive::Archive& archive, const std::map<std::int32_t, QString>& names, QDate month,
                      std::optional<std::int32_t> ident, const QString& path, QDate today, QString* error);
};

} // namespace archivewindow
