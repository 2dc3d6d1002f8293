#include "tools/HlctlProgram.h"

#include "base/LocalTimeZone.h"
#include "tools/HlctlCommand.h"
#include "tools/WorktimeCommands.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>
#include <memory>

namespace hlctl::HlctlProgram {

void HandInTimesheet(timesheet::MonthTimesheet::Writer writer)
{
    WorktimeCommands::SetMonthTimesheet([writer = std::move(writer)](archive::Archive& archive,
                                                                     const std::map<std::int32_t, QString>& names,
                                                                     QDate month, std::vector<std::int32_t> idents,
                                                                     const QString& path, QDate today, QString* error) {
        return timesheet::MonthTimesheet::Write(archive, names, month, std::move(idents), path, today, error, writer);
    });
}

namespace {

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
    HandInTimesheet();
    std::unique_ptr<QCoreApplication> app;
    return HlctlCommand::Main(argc, argv, stdout, stderr, [&](HlctlCommand::Application kind) {
        if (kind == HlctlCommand::Application::Core) {
            app = std::make_unique<QCoreApplication>(argc, argv);
            return;
        }
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        previousHandler = qInstallMessageHandler(withoutRuntimeDirWarning);
        app = std::make_unique<QGuiApplication>(argc, argv);
        qInstallMessageHandler(previousHandler);
    });
}

} // namespace hlctl::HlctlProgram
