// hlmini: the setup program of the Horalux Dere terminal.
#include "setup/ui/CHLminiApp.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    hlmini::CHLminiApp app;
    if (!app.initInstance(QApplication::arguments()))
        return app.exitCode();
    return application.exec();
}
