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
        app = std::make_unique<QGuiApplication>(argc, argv);
    });
}

} // namespace hlctl::HlctlProgram
