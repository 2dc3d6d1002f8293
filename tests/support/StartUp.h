#pragma once
// A program's start-up in the test process: its application object's initInstance with
// standard output and standard error caught, and its menu bar as lines of text.
#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <unistd.h>

namespace hltest {

struct CapturedStart {
    bool goesOn;  // initInstance's result
    int exitCode; // the application's exit code
    QString stderrText;
    QString stdoutText;
};

// Runs `App`'s start-up with `arguments` (the program's name first), standard output and
// standard error caught in `capturePath` and `capturePath`.out, then destroys the object.
template <class App>
CapturedStart StartCapturing(const QStringList& arguments, const QString& capturePath)
{
    const QString outPath = capturePath + QStringLiteral(".out");
    std::fflush(stdout);
    std::fflush(stderr);
    const int savedOut = ::dup(1);
    const int savedErr = ::dup(2);
    FILE* captureOut = std::fopen(outPath.toLocal8Bit().constData(), "w");
    FILE* captureErr = std::fopen(capturePath.toLocal8Bit().constData(), "w");
    ::dup2(::fileno(captureOut), 1);
    ::dup2(::fileno(captureErr), 2);
    CapturedStart result{};
    {
        App app;
        result.goesOn = app.initInstance(arguments);
        result.exitCode = app.exitCode();
    }
    std::fflush(stdout);
    std::fflush(stderr);
    ::dup2(savedOut, 1);
    ::dup2(savedErr, 2);
    ::close(savedOut);
    ::close(savedErr);
    std::fclose(captureOut);
    std::fclose(captureErr);
    auto read = [](const QString& path) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll());
    };
    result.stderrText = read(capturePath);
    result.stdoutText = read(outPath);
    return result;
}

// One line per menu: "title: item | - | item", "-" for a separator.
inline QStringList MenuLines(QMenuBar* bar)
{
    QStringList lines;
    for (QAction* top : bar->actions()) {
        QStringList items;
        for (QAction* a : top->menu()->actions())
            items << (a->isSeparator() ? QStringLiteral("-") : a->text());
        lines << top->text() + QStringLiteral(": ") + items.join(QStringLiteral(" | "));
    }
    return lines;
}

} // namespace hltest
