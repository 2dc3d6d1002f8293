/*
 * Builds the sheet module's function table from the timesheet and summary workbook writers. HandIn
 * gives the same writers straight to the commands, so the commands can run them in the same
 * process without loading the module.
 */
#include "tools/SheetWriters.h"

#include "spreadsheet/SummaryWorkbook.h"

#include <QGuiApplication>

namespace hlctl {

const SheetModule& SheetWriters::Table()
{
    // Lambdas without captures convert to the table's plain function pointers; the timesheet
    // lambda calls Write without the writer argument that HandIn passes.
    static const SheetModule table{
        .monthTimesheet = [](archive::Archive& archive, const std::map<std::int32_t, QString>& names, QDate month,
                             std::vector<std::int32_t> idents, const QString& path, QDate today, QString* error) {
            return timesheet::MonthTimesheet::Write(archive, names, month, std::move(idents), path, today, error);
        },
        .summaryWorkbook = spreadsheet::SummaryWorkbook::Write,
        .targetWorkbook = spreadsheet::SummaryWorkbook::WriteTargets,
        .guiApplication = [](int& argc, char** argv) -> QCoreApplication* { return new QGuiApplication(argc, argv); },
    };
    // The table is static, so the pointer the entry point returns stays valid for the life of the
    // process.
    return table;
}

void SheetWriters::HandIn(timesheet::MonthTimesheet::Writer writer)
{
    // The lambda captures writer, so every timesheet this process writes has its sheets drawn by
    // it.
    WorktimeCommands::SetMonthTimesheet([writer = std::move(writer)](archive::Archive& archive,
                                                                     const std::map<std::int32_t, QString>& names,
                                                                     QDate month, std::vector<std::int32_t> idents,
                                                                     const QString& path, QDate today, QString* error) {
        return timesheet::MonthTimesheet::Write(archive, names, month, std::move(idents), path, today, error, writer);
    });
    ArchiveCommands::SetSummaryWorkbook(spreadsheet::SummaryWorkbook::Write);
    WorktimeCommands::SetTargetWorkbook(spreadsheet::SummaryWorkbook::WriteTargets);
}

} // namespace hlctl
