#include "tools/HlctlCommand.h"

#include "base/LocalTimeZone.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstring>
#include <memory>

int main(int argc, char** argv)
{
    base::ReadLocalTimeZoneOnce();
    // The timesheet draws its PDF with Qt Gui, which needs a GUI application; without a
    // display it draws on the offscreen platform. Every other command stays headless.
    bool timesheet = false;
    for (int i = 1; i < argc; ++i)
        timesheet = timesheet || std::strcmp(argv[i], "timesheet") == 0;
    std::unique_ptr<QCoreApplication> app;
    if (timesheet) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    return hlctl::HlctlCommand::Main(argc, argv);
}
