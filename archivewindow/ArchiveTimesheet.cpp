/*
 * Writes a month's timesheet for one person, or for every person with data in that month, as a
 * workbook or a PDF depending on the file ending. Write loads the target calendar from the
 * archive, pins it to the given today, and builds one month sheet per person through
 * WorktimeEvaluation. Only after all sheets exist does it hand them to a single writer, so a
 * failure while reading any person returns before a file is touched.
 */
#include "archivewindow/ArchiveTimesheet.h"

#include "spreadsheet/MonthSheetXlsx.h"
#include "timesheet/TimesheetPdf.h"
#include "worktime/TargetCalendar.h"
#include "worktime/WorktimeEvaluation.h"

namespace archivewindow {

bool ArchiveTimesheet::IsWorkbook(const QString& path)
{
    return path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive);
}

bool ArchiveTimesheet::Write(archive::Archive& archive, const std::map<std::int32_t, QString>& names, QDate month,
                             std::optional<std::int32_t> ident, const QString& path, QDate today, QString* error)
{
    // Any day of the month becomes its first. The range for finding persons ends the day before
    // the next month's first, so it covers every day of the month whatever its length.
    const QDate first(month.year(), month.month(), 1);
    worktime::TargetCalendar calendar;
    if (!calendar.load(archive, error))
        return false;
    calendar.setToday(today);
    worktime::WorktimeEvaluation evaluation(archive, calendar);
    std::vector<std::int32_t> idents;
    // A given ident is used as is, without checking that it has rows in the month.
    if (ident)
        idents = {*ident};
    else if (!evaluation.idents(first, first.addMonths(1).addDays(-1), &idents, error))
        return false;
    if (idents.empty()) {
        *error = QStringLiteral("Im %1 hat keine Person Daten; keine Datei geschrieben.")
                     .arg(first.toString(QStringLiteral("MM.yyyy")));
        return false;
    }
    std::vector<worktime::MonthSheet> sheets;
    for (const std::int32_t person : idents) {
        const auto name = names.find(person);
        worktime::MonthSheet sheet;
        // A person missing from `names` gets an empty name.
        if (!evaluation.month(person, name != names.end() ? name->second : QString(), first.year(), first.month(),
                              &sheet, error))
            return false;
        sheets.push_back(std::move(sheet));
    }
    const bool written = IsWorkbook(path) ? spreadsheet::MonthSheetXlsx::Write(sheets, path, error)
                                          : timesheet::WriteTimesheetPdf(sheets, path, error);
    // A writer's own message is kept. The generic text only fills an empty one.
    if (!written && error->isEmpty())
        *error = QStringLiteral("Der Stundenzettel konnte nicht geschrieben werden.");
    return written;
}

} // namespace archivewindow
