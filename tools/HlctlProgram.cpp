#include "tools/HlctlProgram.h"

#include "base/LocalTimeZone.h"
#include "tools/HlctlCommand.h"
#include "tools/SheetModuleLoader.h"

#include <QCoreApplication>

#include <cstdio>
#include <memory>

namespace hlctl::HlctlProgram {

namespace {

// The commands' timesheet and summary workbooks, from the module loaded at their first use.
void handInSheetModule()
{
    WorktimeCommands::SetMonthTimesheet([](archive::Archive& archive, const std::map<std::int32_t, QString>& names,
                                           QDate month, std::vector<std::int32_t> idents, const QString& path,
                                           QDate today, QString* error) {
        const SheetModule* sheets = SheetModuleLoader::Load(error);
        return sheets && sheets->monthTimesheet(archive, names, month, std::move(idents), path, today, error);
    });
    ArchiveCommands::SetSummaryWorkbook([](archive::Archive& archive, const archive::ArchiveFilter& filter,
                                           const std::map<std::int32_t, QString>& names,
                                           records::SummaryPeriod period, const QString& path, QString* error) {
        const SheetModule* sheets = SheetModuleLoader::Load(error);
        return sheets && sheets->summaryWorkbook(archive, filter, names, period, path, error);
    });
    WorktimeCommands::SetTargetWorkbook(
        [](const std::vector<reports::TargetTable>& persons, const QString& path, QString* error) {
            const SheetModule* sheets = SheetModuleLoader::Load(error);
            return sheets && sheets->targetWorkbook(persons, path, error);
        });
}

QtMessageHandler previousHandler = nullptr;

// Every QGuiApplication looks for "flatpak-info" in the runtime directory (whether to talk to
// desktop portals); where XDG_RUNTIME_DIR is not set, as for root or a timer job without a
// login session, QStandardPaths warns and falls back to /tmp/runtime-USER. An offscreen
// timesheet has no use for portals or that directory: the warning says nothing to the user of
// hlctl and is dropped, every other message goes on.
void withoutRuntimeDirWarning(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    if (previousHandler)
        previousHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

} // namespace

int Main(int argc, char** argv)
{
    base::ReadLocalTimeZoneOnce();
    handInSheetModule();
    std::unique_ptr<QCoreApplication> app;
    return HlctlCommand::Main(argc, argv, stdout, stderr, [&](HlctlCommand::Application kind) {
        if (kind == HlctlCommand::Application::Gui) {
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
            // Without the module the command says why when it comes to draw.
            QString error;
            if (const SheetModule* sheets = SheetModuleLoader::Load(&error)) {
                previousHandler = qInstallMessageHandler(withoutRuntimeDirWarning);
                app.reset(sheets->guiApplication(argc, argv));
                qInstallMessageHandler(previousHandler);
                return;
            }
        }
        app = std::make_unique<QCoreApplication>(argc, argv);
    });
}

} // namespace hlctl::HlctlProgram
