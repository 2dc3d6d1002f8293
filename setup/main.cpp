// hlmini: the setup program of the Horalux Dere terminal.
#include "setup/ui/CHLminiApp.h"

#include <QApplication>

#include <csignal>
#include <cstring>

int main(int argc, char** argv)
{
    // The help needs no display: answered before one is opened. Everything else on the
    // command line is judged after Qt has taken its own options.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
            return *docview::Application::AnswerUsage({QString::fromLocal8Bit(argv[0]), QString::fromLatin1(argv[i])});
    }
    // A file-size limit makes a save fail with a message instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);

    QApplication application(argc, argv);
    hlmini::CHLminiApp app;
    if (!app.initInstance(argc, argv))
        return app.exitCode();
    return application.exec();
}
