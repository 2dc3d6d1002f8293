#pragma once
// Debian's ser2net, started by a test or benchmark with the configuration the user guide
// (docs/user-guide.md) gives users (its ```yaml block, the one source of it): the raw accepter in front of one device,
// the telnet(rfc2217) accepter in front of another, each on a free port of the loopback
// instead of 7000 and 7001. Stopped (SIGTERM, then SIGKILL) when the object goes.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

namespace hltest {

class Ser2net {
public:
    // The program, or empty when ser2net is not installed.
    static QString Program()
    {
        return QStandardPaths::findExecutable(QStringLiteral("ser2net"),
                                              {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/local/sbin"),
                                               QStringLiteral("/sbin"), QStringLiteral("/usr/bin")});
    }

    // The first ```yaml block of `guide` that configures an accepter; empty when there is none.
    static QString GuideConfiguration(const QString& guide)
    {
        QFile f(guide);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const QString text = QString::fromUtf8(f.readAll());
        static const QRegularExpression block(QStringLiteral("```yaml\\n(.*?)```"),
                                              QRegularExpression::DotMatchesEverythingOption);
        for (auto it = block.globalMatch(text); it.hasNext();) {
            const QString yaml = it.next().captured(1);
            if (yaml.contains(QStringLiteral("accepter:")))
                return yaml;
        }
        return {};
    }

    ~Ser2net() { stop(); }

    // Before start(): the accepters without tcp(nodelay), as older guides write them, so that
    // Nagle's algorithm holds short packets back.
    void withoutNodelay() { nodelay_ = false; }

    // Starts ser2net with the user guide's configuration, /dev/ttyUSB0 replaced by `rawDevice`,
    // /dev/ttyUSB1 by `telnetDevice`, the ports 7000 and 7001 by free ones, and waits until it
    // listens on both. False with the reason in `error`.
    bool start(const QString& guide, const std::string& rawDevice, const std::string& telnetDevice, QString* error)
    {
        auto fail = [&](const QString& why) {
            *error = why;
            stop();
            return false;
        };
        QString yaml = GuideConfiguration(guide);
        if (yaml.isEmpty())
            return fail(QStringLiteral("no ser2net configuration in ") + guide);
        rawPort_ = freePort();
        telnetPort_ = freePort();
        const QString rawDevicePattern = QStringLiteral("/dev/ttyUSB0"), telnetDevicePattern = QStringLiteral("/dev/ttyUSB1");
        if (!yaml.contains(rawDevicePattern) || !yaml.contains(telnetDevicePattern) ||
            !yaml.contains(QStringLiteral(",7000\n")) || !yaml.contains(QStringLiteral(",7001\n")))
            return fail(QStringLiteral("the user guide's configuration no longer names /dev/ttyUSB0, /dev/ttyUSB1, 7000, 7001"));
        yaml.replace(rawDevicePattern, QString::fromStdString(rawDevice))
            .replace(telnetDevicePattern, QString::fromStdString(telnetDevice))
            .replace(QStringLiteral(",7000\n"), QStringLiteral(",%1\n").arg(rawPort_))
            .replace(QStringLiteral(",7001\n"), QStringLiteral(",%1\n").arg(telnetPort_));
        if (!nodelay_)
            yaml.replace(QStringLiteral("tcp(nodelay),"), QStringLiteral("tcp,"));
        const QString config = dir_.filePath(QStringLiteral("ser2net.yaml"));
        QFile f(config);
        if (!f.open(QIODevice::WriteOnly) || f.write(yaml.toUtf8()) != yaml.toUtf8().size() || !f.flush())
            return fail(QStringLiteral("cannot write ") + config);
        f.close();
        // -n: in the foreground; -d: messages to its output; -u: no UUCP lock files; its own
        // pid file, not the system's.
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start(Program(), {QStringLiteral("-n"), QStringLiteral("-d"), QStringLiteral("-u"), QStringLiteral("-c"),
                                   config, QStringLiteral("-P"), dir_.filePath(QStringLiteral("ser2net.pid"))});
        if (!process_.waitForStarted(60000))
            return fail(QStringLiteral("ser2net does not start: ") + process_.errorString());
        // However long a loaded machine takes to start it; 60 s only for one that never listens.
        for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
             std::chrono::steady_clock::now() < until;) {
            if (listening(rawPort_) && listening(telnetPort_))
                return true;
            if (process_.state() != QProcess::Running)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return fail(QStringLiteral("ser2net does not listen: ") + QString::fromLocal8Bit(process_.readAll()));
    }

    void stop()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.terminate();
        if (!process_.waitForFinished(3000)) {
            process_.kill();
            process_.waitForFinished(3000);
        }
    }

    std::string rawDevice(const std::string& host = "127.0.0.1") const
    {
        return "tcp://" + host + ":" + std::to_string(rawPort_);
    }
    std::string telnetDevice(const std::string& host = "127.0.0.1") const
    {
        return "rfc2217://" + host + ":" + std::to_string(telnetPort_);
    }
    // What ser2net has said so far.
    QString output() { return QString::fromLocal8Bit(process_.readAll()); }

private:
    // A port that nothing uses now (a race with other programs is possible, and unlikely).
    static int freePort()
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        socklen_t length = sizeof a;
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length);
        ::close(fd);
        return ntohs(a.sin_port);
    }

    // Whether some socket listens on TCP `port`, from /proc/net/tcp and tcp6 (connecting to
    // find out would make ser2net open its device).
    static bool listening(int port)
    {
        const QString local = QStringLiteral(":%1 ").arg(port, 4, 16, QLatin1Char('0')).toUpper();
        for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
            QFile f(QString::fromLatin1(table));
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QStringList lines = QString::fromLatin1(f.readAll()).split(QLatin1Char('\n'));
            for (const QString& line : lines) {
                const QStringList fields = line.simplified().split(QLatin1Char(' '));
                if (fields.size() > 3 && (fields[1] + QLatin1Char(' ')).endsWith(local) && fields[3] == QLatin1String("0A"))
                    return true;
            }
        }
        return false;
    }

    QTemporaryDir dir_;
    QProcess process_;
    int rawPort_ = 0;
    int telnetPort_ = 0;
    bool nodelay_ = true;
};

} // namespace hltest
