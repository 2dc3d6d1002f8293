// The collection into a PostgreSQL server: a throwaway cluster of Debian's postgresql package
// in a temporary folder, reached only through its socket there (no TCP port). Run as root,
// the server runs as the user nobody, as PostgreSQL refuses to run as root. Skipped, with the
// reason, where no server can be started.
#include "tools/HlctlCommand.h"

#include "CommandOutput.h"
#include "SimFixture.h"
#include "link/Protocol.h"
#include "readout/core/ExportLines.h"
#include "sim/Recording.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

namespace {

class PostgresServer {
public:
    ~PostgresServer()
    {
        if (started_)
            run({"pg_ctl", "-D", data(), "-m", "immediate", "stop"});
    }
    // False, with the reason, when no server could be started.
    bool start(QString* why)
    {
        const QStringList versions = QDir("/usr/lib/postgresql").entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        if (versions.isEmpty() || !QFileInfo::exists("/usr/lib/postgresql/" + versions.last() + "/bin/initdb")) {
            *why = "no PostgreSQL server installed (Debian package postgresql)";
            return false;
        }
        bin_ = "/usr/lib/postgresql/" + versions.last() + "/bin/";
        if (!dir_.isValid()) {
            *why = "no temporary folder";
            return false;
        }
        if (::geteuid() == 0) {
            const passwd* nobody = ::getpwnam("nobody");
            if (!nobody || ::chown(QFile::encodeName(dir_.path()).constData(), nobody->pw_uid, nobody->pw_gid) != 0) {
                *why = "cannot hand the folder to the user nobody";
                return false;
            }
            asNobody_ = true;
        }
        // The superuser is named as the user of this process, so that it connects without a name.
        const passwd* self = ::getpwuid(::geteuid());
        if (!self) {
            *why = "no name for this process's user";
            return false;
        }
        if (!run({"initdb", "-D", data(), "-A", "trust", "-U", self->pw_name, "-E", "UTF8", "--locale=C", "--no-sync"}, why))
            return false;
        if (!run({"pg_ctl", "-D", data(), "-w", "-t", "60", "-l", dir_.filePath("log"), "-o",
                  "-k " + dir_.path() + " -c listen_addresses='' -c fsync=off", "start"},
                 why))
            return false;
        started_ = true;
        return true;
    }
    QString url() const { return "postgresql:///postgres?host=" + QUrl::toPercentEncoding(dir_.path()); }

private:
    QString data() const { return dir_.filePath("data"); }
    bool run(QStringList args, QString* why = nullptr)
    {
        QString program = bin_ + args.takeFirst();
        if (asNobody_) {
            args = QStringList{"-u", "nobody", "--", program} + args;
            program = "runuser";
        }
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(program, args);
        const bool ok = p.waitForFinished(120'000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        if (!ok && why)
            *why = program + ' ' + args.join(' ') + ": " + QString::fromLocal8Bit(p.readAll()).trimmed();
        return ok;
    }

    QTemporaryDir dir_;
    QString bin_;
    bool asNobody_ = false;
    bool started_ = false;
};

class CollectPostgresTest : public SimFixture {
protected:
    CommandResult hlctl(const QStringList& args)
    {
        const QStringList all = QStringList{"--device", QString::fromStdString(device())} + args;
        return Capture([&](std::FILE* out, std::FILE* err) { return hlctl::HlctlCommand::Run(all, out, err); });
    }
};

} // namespace

TEST_F(CollectPostgresTest, CollectsIntoAServerOnceAndDeletes)
{
    QStandardPaths::setTestModeEnabled(true);
    PostgresServer server;
    QString why;
    if (!server.start(&why))
        GTEST_SKIP() << "PostgreSQL cannot be started here: " << why.toStdString();

    recordDays(hlsim::Storage::Events, 7);

    QTemporaryDir dir;
    const QStringList collect{"collect", "--archive", dir.path(), "--database", server.url()};
    const CommandResult first = hlctl(collect);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("archive.sqlite")));
    const CommandResult list = hlctl({"archive", "--database", server.url(), "list"});
    ASSERT_EQ(list.status, 0) << list.err;
    const std::size_t lines = static_cast<std::size_t>(std::count(list.out.begin(), list.out.end(), '\n'));
    EXPECT_GT(lines, 50u);

    const CommandResult again = hlctl(collect + QStringList{"--delete"});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_NE(again.out.find("Archiv: 0 neue Zeilen"), std::string::npos) << again.out;
    EXPECT_EQ(terminal().peek(hl::kMemoryStart + hl::kEndPointerOffset) |
                  terminal().peek(hl::kMemoryStart + hl::kEndPointerOffset + 1) << 8,
              hl::kRecordStart);
    const CommandResult after = hlctl({"archive", "--database", server.url(), "list"});
    EXPECT_EQ(after.out, list.out);
}
