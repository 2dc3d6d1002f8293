#pragma once
// A desktop of a test's own: an X server without a screen (Xvfb, 1280x800) with the openbox
// window manager, so that focus, title-bar buttons and placement are decided as on a user's
// desktop. Programs started with env() show their windows there; xdotool drives them and
// `import` takes screenshots. Both servers end with the object.
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace hltest {

// One step of a program driven by keys alone: its keys, then the title of the window that
// must have the keyboard afterwards, so that no key is sent before the window it is meant
// for has opened.
struct KeyStep {
    std::vector<std::string> keys; // a "type:" entry types its text
    std::string active;            // a part of that window's title
    // The whole title: for a box captioned with the program's name alone, which the main
    // window's title contains too.
    bool wholeTitle = false;
};

class Desktop {
public:
    // How long a step may take before it is a failure: far more than any step takes on a
    // loaded machine, so that only a window that never comes ends a test.
    static constexpr int kPatienceMs = 60000;

    Desktop()
    {
        // -displayfd 1: the server picks a free display and writes its number on standard output.
        xvfb_.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                             QStringLiteral("0"), QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"),
                                             QStringLiteral("tcp")});
        QElapsedTimer timer;
        timer.start();
        while (!xvfb_.canReadLine() && xvfb_.state() != QProcess::NotRunning && timer.elapsed() < kPatienceMs)
            xvfb_.waitForReadyRead(100);
        const QString number = QString::fromLatin1(xvfb_.readLine()).trimmed();
        if (number.isEmpty()) {
            ADD_FAILURE() << "Xvfb (package xvfb) did not start";
            return;
        }
        display_ = ":" + number.toStdString();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(display_));
        openbox_.setProcessEnvironment(environment);
        // The manager is there once it runs its start-up command, having taken over the
        // display and the windows on it, just before it handles events. Its properties on the
        // display come earlier: a window that opens between is taken over without the
        // keyboard, and on a loaded machine that stretch is long.
        const QString started = startDir_.filePath(QStringLiteral("openbox-started"));
        openbox_.start(QStringLiteral("openbox"),
                       {QStringLiteral("--sm-disable"), QStringLiteral("--startup"), QStringLiteral("touch '%1'").arg(started)});
        if (!openbox_.waitForStarted(kPatienceMs)) {
            ADD_FAILURE() << "openbox (package openbox) did not start";
            return;
        }
        ready_ = waitFor([&] { return QFile::exists(started) || openbox_.state() == QProcess::NotRunning; }) &&
                 QFile::exists(started);
        EXPECT_TRUE(ready_) << "openbox did not take over the display";
    }
    ~Desktop()
    {
        for (QProcess* p : {&openbox_, &xvfb_}) {
            p->terminate();
            if (!p->waitForFinished(5000))
                p->kill();
            p->waitForFinished(5000);
        }
    }
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    bool ready() const { return ready_; }

    // What a program needs to show its windows here.
    std::vector<std::string> env() const { return {"DISPLAY=" + display_, "QT_QPA_PLATFORM=xcb"}; }

    // Runs xdotool with `args`; its standard output, without the last line feed.
    std::string xdotool(const std::vector<std::string>& args, std::string* err = nullptr) const
    {
        return run(QStringLiteral("xdotool"), args, err);
    }

    // The window that has the keyboard, "" when none; its process and its title.
    std::string activeWindow() const { return xdotool({"getactivewindow"}); }
    long activePid() const
    {
        const std::string window = activeWindow();
        return window.empty() ? 0 : std::atol(xdotool({"getwindowpid", window}).c_str());
    }
    std::string activeTitle() const
    {
        const std::string window = activeWindow();
        return window.empty() ? std::string() : xdotool({"getwindowname", window});
    }

    // Whether a window of process `pid` whose title contains `title` comes to have the keyboard.
    bool activeIn(long pid, const std::string& title) const
    {
        return waitFor([&] { return activePid() == pid && activeTitle().find(title) != std::string::npos; });
    }
    // Which window has the keyboard, for a failure's message.
    std::string describeActive() const
    {
        return "active: \"" + activeTitle() + "\" (pid " + std::to_string(activePid()) + ")";
    }

    // Sends each of `keys` ("ctrl+o", "Return"; "type:TEXT" types TEXT), each once the window
    // it is meant for has had time to open.
    void keys(const std::vector<std::string>& list) const
    {
        for (const std::string& k : list) {
            if (k.rfind("type:", 0) == 0)
                type(k.substr(5));
            else
                key(k);
            QThread::msleep(300);
        }
    }

    // Sends each step's keys to process `pid` and waits for the step's window to have the
    // keyboard; the first step whose window does not is a test failure naming the window
    // that has it, and ends the steps.
    void follow(long pid, const std::vector<KeyStep>& steps) const
    {
        for (const KeyStep& step : steps) {
            SCOPED_TRACE(step.keys.front() + " ... -> " + step.active);
            keys(step.keys);
            const bool arrived = waitFor([&] {
                const std::string title = activeTitle();
                return activePid() == pid &&
                       (step.wholeTitle ? title == step.active : title.find(step.active) != std::string::npos);
            });
            ASSERT_TRUE(arrived) << describeActive();
        }
    }

    // The shown windows of process `pid` whose title matches `title` (a regular expression).
    std::vector<std::string> windows(long pid, const std::string& title) const
    {
        const QString found = QString::fromStdString(
            xdotool({"search", "--onlyvisible", "--pid", std::to_string(pid), "--name", title}));
        std::vector<std::string> ids;
        for (const QString& id : found.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            ids.push_back(id.toStdString());
        return ids;
    }

    // Sends keys ("ctrl+o", "Return") to the window that has the keyboard.
    void key(const std::string& keys) const { xdotool({"key", "--delay", "50", keys}); }
    void type(const std::string& text) const { xdotool({"type", "--delay", "20", text}); }

    // The whole screen as a PNG file.
    void screenshot(const std::string& path) const
    {
        run(QStringLiteral("import"), {"-window", "root", path});
    }

    // Polls `done` for up to `ms` milliseconds; whether it came true.
    static bool waitFor(const std::function<bool()>& done, int ms = kPatienceMs)
    {
        QElapsedTimer timer;
        timer.start();
        while (!done()) {
            if (timer.elapsed() > ms)
                return false;
            QThread::msleep(50);
        }
        return true;
    }

private:
    std::string run(const QString& program, const std::vector<std::string>& args, std::string* err = nullptr) const
    {
        QProcess p;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(display_));
        p.setProcessEnvironment(environment);
        QStringList list;
        for (const std::string& a : args)
            list << QString::fromStdString(a);
        p.start(program, list);
        p.waitForFinished(kPatienceMs);
        if (err)
            *err = p.readAllStandardError().toStdString();
        std::string out = p.readAllStandardOutput().toStdString();
        while (!out.empty() && out.back() == '\n')
            out.pop_back();
        return out;
    }

    QTemporaryDir startDir_; // where openbox leaves its sign of having started
    QProcess xvfb_;
    QProcess openbox_;
    std::string display_;
    bool ready_ = false;
};

// The program to run: the one the environment variable `variable` names, else `built`.
inline std::string ProgramToRun(const char* variable, const char* built)
{
    const char* other = std::getenv(variable);
    return other ? other : built;
}

// A program on `desktop` with its home and settings in the folder `home` of `folder`.
inline ProgramOptions OnDesktop(const Desktop& desktop, const ByteNamedFolder& folder, const std::string& home)
{
    ::mkdir(folder.path(home).c_str(), 0700);
    ProgramOptions o;
    o.env = {"HOME=" + folder.path(home), "XDG_CONFIG_HOME=" + folder.path(home + "/config"), "LC_ALL=C.UTF-8",
             "TZ=Europe/Berlin"};
    for (const std::string& e : desktop.env())
        o.env.push_back(e);
    return o;
}

// Writes the settings file `name` ("HLminiD.conf") of the program at home in `home`.
inline void WriteSettings(const ByteNamedFolder& folder, const std::string& home, const std::string& name,
                          const QByteArray& text)
{
    for (const std::string& f : {home, home + "/config", home + "/config/Horalux Dere"})
        ::mkdir(folder.path(f).c_str(), 0700);
    folder.write(home + "/config/Horalux Dere/" + name, text);
}

} // namespace hltest
