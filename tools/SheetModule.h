#pragma once
// The module hlctl loads for what it draws or writes as a workbook (hlctl-sheets.so, from the
// installation's library folder): the timesheet of a month as PDF or workbook, the archive's
// summary and the working-time summary as workbooks, and the GUI application a PDF is drawn in. They need Qt Gui and
// libxlsxwriter, with their fonts, X11, EGL, zip and crypto libraries; a command that does
// none of it does not load them (HlctlProgram loads the module only when one does).
//
// The module's one entry point, extern "C" and named kEntry, returns its table. Module and
// program come from one build: the table's version only tells a stray module of another
// build from the right one.
#include "tools/ArchiveCommands.h"
#include "tools/WorktimeCommands.h"

class QCoreApplication;

namespace hlctl {

struct SheetModule {
    static constexpr int kVersion = 2;
    static constexpr const char* kEntry = "hlctl_sheet_module";
    static constexpr const char* kFileName = "hlctl-sheets.so";
    using Entry = const SheetModule* (*)();

    int version = kVersion;
    // As WorktimeCommands::MonthTimesheet and ArchiveCommands::SummaryWorkbook.
    bool (*monthTimesheet)(archive::Archive& archive, const std::map<std::int32_t, QString>& names, QDate month,
                           std::vector<std::int32_t> idents, const QString& path, QDate today,
                           QString* error) = nullptr;
    bool (*summaryWorkbook)(archive::Archive& archive, const archive::ArchiveFilter& filter,
                            const std::map<std::int32_t, QString>& names, records::SummaryPeriod period,
                            const QString& path, QString* error) = nullptr;
    // As WorktimeCommands::TargetWorkbook.
    bool (*targetWorkbook)(const std::vector<reports::TargetTable>& persons, const QString& path,
                           QString* error) = nullptr;
    // A QGuiApplication of argc and argv (both must outlive it), for a command that draws.
    QCoreApplication* (*guiApplication)(int& argc, char** argv) = nullptr;
};

} // namespace hlctl
