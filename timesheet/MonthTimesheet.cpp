/*
 * Picks the writer for a timesheet file by the file's ending, and builds the month's sheets from
 * the archive before handing them to that writer. Write refuses a bad name first. It then loads
 * the target calendar, checks each ident asked for against the archive, and falls back to every
 * person with data in the month when none was asked for. Only after one sheet per ident has been
 * evaluated is the writer called, so a failure before that step leaves any file at the path
 * untouched.
 */
#include "timesheet/MonthTimesheet.h"

#include "archive/WorktimeBook.h"
#include "spreadsheet/MonthSheetXlsx.h"
#include "spreadsheet/XlsxWorkbook.h"
#include "timesheet/TimesheetPdf.h"
#include "worktime/TargetCalendar.h"
#include "worktime/WorktimeEvaluation.h"

#include <algorithm>

namespace timesheet {

namespace {

bool isPdfPath(const QString& path) { return path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive); }

} // namespace

bool MonthTimesheet::Accepts(const QString& path, QString* error)
{
    // *error is written only on refusal, so a caller must pass a non-null pointer whenever the
    // name may be wrong.
    if (isPdfPath(path) || spreadsheet::XlsxWorkbook::IsWorkbookPath(path))
        return true;
    *error = QStringLiteral("Der Stundenzettel wird als PDF (.pdf) oder als Excel-Arbeitsmappe (.xlsx) geschrieben; "
                            "der Dateiname muss auf .pdf oder .xlsx enden. Keine Datei geschrieben.");
    return false;
}

bool MonthTimesheet::WriteSheets(const std::vector<worktime::MonthSheet>& sheets, const QString& path, QString* error)
{
    // Checked again here so that a direct call with a bad name is refused too; after it, any name
    // that is not a workbook is a PDF.
    if (!Accepts(path, error))
        return false;
    return spreadsheet::XlsxWorkbook::IsWorkbookPath(path) ? spreadsheet::MonthSheetXlsx::Write(sheets, path, error)
                                                           : WriteTimesheetPdf(sheets, path, error);
}

bool MonthTimesheet::Write(archive::Archive& archive, const std::map<std::int32_t, QString>& names, QDate month,
                           std::vector<std::int32_t> idents, const QString& path, QDate today, QString* error,
                           const Writer& writer)
{
    if (!Accepts(path, error))
        return false;
    const QDate first(month.year(), month.month(), 1);
    worktime::TargetCalendar calendar;
    if (!calendar.load(archive, error))
        return false;
    calendar.setToday(today);
    worktime::WorktimeEvaluation evaluation(archive, calendar);
    // Sorting and then dropping repeats gives ident order with each ident once: {7, 3, 7} becomes
    // {3, 7}.
    std::sort(idents.begin(), idents.end());
    idents.erase(std::unique(idents.begin(), idents.end()), idents.end());
    // A sheet of an ident the archive knows nothing of would be an empty one ready to sign.
    for (const std::int32_t ident : idents) {
        QDate first, last;
        // A name, a plan or an opening balance is enough to know an ident; only otherwise are its
        // rows looked up, and a span with no valid first day means it has no rows at all.
        if (names.count(ident) != 0 || calendar.hasPlan(ident) || calendar.opening(ident))
            continue;
        if (!archive::WorktimeBook(archive).span(ident, &first, &last, error))
            return false;
        if (!first.isValid()) {
            *error = QStringLiteral("Die Ident-Nummer %1 kommt im Archiv nicht vor; keine Datei geschrieben.").arg(ident);
            return false;
        }
    }
    // The month's last day is the first of the next month less one day, so the range covers the
    // whole month whatever its length.
    if (idents.empty() && !evaluation.idents(first, first.addMonths(1).addDays(-1), &idents, error))
        return false;
    if (idents.empty()) {
        *error = QStringLiteral("Im %1 hat keine Person Daten; keine Datei geschrieben.")
                     .arg(first.toString(QStringLiteral("MM.yyyy")));
        return false;
    }
    std::vector<worktime::MonthSheet> sheets;
    for (const std::int32_t ident : idents) {
        const auto name = names.find(ident);
        worktime::MonthSheet sheet;
        if (!evaluation.month(ident, name != names.end() ? name->second : QString(), first.year(), first.month(),
                              &sheet, error))
            return false;
        sheets.push_back(std::move(sheet));
    }
    // Cleared so that a writer that fails without a message can be told apart and given the
    // generic one below.
    error->clear();
    const bool written = writer(sheets, path, error);
    if (!written && error->isEmpty())
        *error = QStringLiteral("Der Stundenzettel konnte nicht geschrieben werden.");
    return written;
}

} // namespace timesheet
