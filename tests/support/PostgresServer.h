#pragma once
// A throwaway PostgreSQL cluster of Debian's postgresql package in a temporary folder, reached
// only through its socket there (no TCP port). Run as root, the server runs as the user
// nobody, as PostgreSQL refuses to run as root. start() says why when no server can be
// started, so that a test can skip with the reason.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUrl>

#include <pwd.h>
#include <unistd.h>

namespace hltest {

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
    QString url() const { return url("postgres"); }
    QString url(const QString& database) const
    {
        return "postgresql:///" + database + "?host=" + QUrl::toPercentEncoding(dir_.path());
    }
    // Runs `statements` in `database`, as its owner; false at the first that fails.
    bool sql(const QString& database, const QStringList& statements)
    {
        bool ok;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", "setup");
            db.setHostName(dir_.path());
            db.setDatabaseName(database);
            ok = db.open();
            for (const QString& statement : statements)
                ok = ok && QSqlQuery(db).exec(statement);
        }
        QSqlDatabase::removeDatabase("setup");
        return ok;
    }

    // A role `name` that logs in only with `password` (SCRAM, through the socket), owning a
    // database of its name; false when it cannot be made.
    bool addPasswordRole(const QString& name, const QString& password)
    {
        if (!sql("postgres", {QString("CREATE ROLE %1 LOGIN PASSWORD '%2'").arg(name, password),
                              QString("CREATE DATABASE %1 OWNER %1").arg(name)}))
            return false;
        QFile hba(dir_.filePath("data/pg_hba.conf"));
        if (!hba.open(QIODevice::ReadOnly))
            return false;
        const QByteArray rules = "local all " + name.toUtf8() + " scram-sha-256\n" + hba.readAll();
        hba.close();
        return hba.open(QIODevice::WriteOnly | QIODevice::Truncate) && hba.write(rules) == rules.size() &&
               hba.flush() && run({"pg_ctl", "-D", data(), "reload"});
    }
    QString folder() const { return dir_.path(); }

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

} // namespace hltest
