// hlmini: the setup program of the Horalux Dere terminal.
#include "setup/ui/CHLminiApp.h"

#include <QApplication>

#include <csignal>

int main(int argc, char** argv)
{
    // A file-size limit makes a save fail with a message instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication application(argc, argv);
    hlmini::CHLminiApp app;
    if (!app.initInstance(argc, argv))
        return app.exitCode();
    return application.exec();
}
