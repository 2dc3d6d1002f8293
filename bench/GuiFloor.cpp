// What a GUI application costs at the least: a program that makes a QGuiApplication, on the
// offscreen platform when none is named (as hlctl does for its timesheet), and ends.
#include <QGuiApplication>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return 0;
}
