// The collection into a PostgreSQL server: a throwaway cluster of Debian's postgresql package
// in a temporary folder, reached only through its socket there (no TCP port). Run as root,
// the server runs as the user nobody, as PostgreSQL refuses to run as root. Skipped, with the
// reason, where no server can be started.
#include "tools/HlctlCommand.h"

#include "protocol/Protocol.h"
#include "CommandOutput.h"
#include "DayPartCases.h"
#include "LogImage.h"
#include "PostgresServer.h"
#include "SimFixture.h"
#include "archive/Archive.h"
#include "records/DataImage.h"
#include "records/ExportLines.h"
#include "sim/Recording.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <thread>

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

namespace {

using hltest::PostgresServer;

// What the process writes to its standard error (where libpq prints NOTICE lines) while it lives.
class StderrCapture {
public:
    StderrCapture() : saved_(::dup(2)), file_(std::tmpfile())
    {
        std::fflush(stderr);
        ::dup2(::fileno(file_), 2);
    }
    ~StderrCapture() { restore(); }
    std::string text()
    {
        restore();
        return ReadAndClose(std::exchange(file_, nullptr));
    }

private:
    void restore()
    {
        if (saved_ == -1)
            return;
        std::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
        saved_ = -1;
    }
    int saved_;
    std::FILE* file_;
};

// Ident 4: F1 from 01:00, F2 from 02:00, "Aus" at 02:30 on 20.05.1997, and `more`.
std::vector<archive::ArchiveRecord> readout(std::vector<readouttest::Entry> more = {})
{
    std::vector<readouttest::Entry> log{{0xC8, 0x4E20}, {1, 3600}, {2, 7200}, {0x35, 9000}};
    log.insert(log.end(), more.begin(), more.end());
    records::DataImage image = readouttest::LogImage(log);
    image[16] = 4;
    image.DecodeEvents();
    return archive::ReadoutRecords(image, "r.hld", 1'000'000'000);
}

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

    // The summary on the server is the one of an SQLite archive of the same readout.
    QTemporaryDir local;
    {
        QStringList saved;
        for (const QFileInfo& sub : QDir(dir.path()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
            for (const QFileInfo& f : QDir(sub.filePath()).entryInfoList(QDir::Files))
                saved << f.filePath();
        ASSERT_EQ(saved.size(), 1);
        QFile file(saved.first());
        records::DataImage image;
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        ASSERT_EQ(file.read(reinterpret_cast<char*>(image.data()), records::DataImage::kSize), records::DataImage::kSize);
        if (image.eventRecording())
            image.DecodeEvents();
        archive::Archive sqlite;
        archive::Archive::Stored stored;
        QString error;
        ASSERT_TRUE(sqlite.open(local.path(), {}, &error) &&
                    sqlite.store(archive::ReadoutRecords(image, "r.hld", std::time(nullptr)), &stored, &error))
            << error.toStdString();
    }
    for (const char* by : {"day", "week"}) {
        const CommandResult onServer = hlctl({"archive", "--database", server.url(), "summary", "--by", by});
        const CommandResult inFile = hlctl({"archive", "--archive", local.path(), "summary", "--by", by});
        ASSERT_EQ(onServer.status, 0) << onServer.err;
        EXPECT_NE(onServer.out.find("Summe"), std::string::npos);
        EXPECT_EQ(onServer.out, inFile.out) << by;
    }
    // So is the summary against target time, with the same settings in both.
    const QStringList settings[] = {{"holiday", "land", "SN"},
                                    {"holiday", "add", QDate::currentDate().toString("dd.MM.yyyy"), "Betriebsausflug"},
                                    {"plan", "10000001", "--from", "01.01.2000", "Mo-Do=8:00 Fr=6:00"},
                                    {"absence", "10000001", QDate::currentDate().addDays(-1).toString("dd.MM.yyyy"), "Krank"},
                                    {"balance", "10000001", "--from", "01.01.2000", "--", "-2:30"}};
    for (const QStringList& setting : settings) {
        for (const QStringList& where : {QStringList{"--database", server.url()}, QStringList{"--archive", local.path()}}) {
            const CommandResult set = hlctl(QStringList{"archive"} + where + setting);
            ASSERT_EQ(set.status, 0) << setting.join(' ').toStdString() << ": " << set.err;
        }
    }
    const CommandResult sollOnServer = hlctl({"archive", "--database", server.url(), "summary", "--soll", "--by", "week"});
    ASSERT_EQ(sollOnServer.status, 0) << sollOnServer.err;
    EXPECT_EQ(sollOnServer.out, hlctl({"archive", "--archive", local.path(), "summary", "--soll", "--by", "week"}).out);
    const CommandResult check = hlctl({"archive", "--database", server.url(), "check"});
    EXPECT_NE(check.status, 2) << check.err;

    const CommandResult again = hlctl(collect + QStringList{"--delete"});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_NE(again.out.find("Archiv: 0 neue Zeilen"), std::string::npos) << again.out;
    EXPECT_EQ(terminal().peek(hl::kMemoryStart + hl::kEndPointerOffset) |
                  terminal().peek(hl::kMemoryStart + hl::kEndPointerOffset + 1) << 8,
              hl::kRecordStart);
    const CommandResult after = hlctl({"archive", "--database", server.url(), "list"});
    EXPECT_EQ(after.out, list.out);
}

TEST_F(CollectPostgresTest, WritersAtOnceIntoANewDatabaseAndOneExportFile)
{
    PostgresServer server;
    QString why;
    if (!server.start(&why))
        GTEST_SKIP() << "PostgreSQL cannot be started here: " << why.toStdString();
    ASSERT_TRUE(server.sql("postgres", {"CREATE DATABASE lohn"}));

    // Six writers open the empty database at once (each creating the tables if it must),
    // store readouts and export into one file: none fails, the file has each row once, and
    // no NOTICE reaches the terminal.
    QTemporaryDir dir;
    const QString path = dir.filePath("lohn.txt");
    std::atomic<int> failures{0};
    StderrCapture stderrCapture;
    std::vector<std::thread> writers;
    for (int w = 0; w < 6; ++w) {
        writers.emplace_back([&, w] {
            archive::Archive mine;
            QString error;
            bool ok = mine.open({}, server.url("lohn"), &error);
            for (int round = 0; ok && round < 6; ++round) {
                archive::Archive::Stored stored;
                int n = 0;
                ok = mine.store(readout({{3, 9100 + 100 * ((round + w) % 3)}, {0x35, 9500}}), &stored, &error) &&
                     mine.exportNew(path, &n, &error);
            }
            if (!ok) {
                ++failures;
                ADD_FAILURE() << "writer " << w << ": " << error.toStdString();
            }
        });
    }
    for (std::thread& t : writers)
        t.join();
    {
        archive::Archive again; // the tables are there: opening again says nothing either
        QString error;
        EXPECT_TRUE(again.open({}, server.url("lohn"), &error)) << error.toStdString();
    }
    const std::string said = stderrCapture.text();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(said.find("NOTICE"), std::string::npos) << said;

    archive::Archive archive;
    std::vector<archive::ArchiveRecord> rows;
    QString error;
    ASSERT_TRUE(archive.open({}, server.url("lohn"), &error) && archive.select({}, &rows, &error)) << error.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QList<QByteArray> lines = file.readAll().split('\n');
    ASSERT_EQ(lines.takeLast(), "");
    ASSERT_EQ(lines.takeFirst() + '\n', records::ExportHeader());
    EXPECT_EQ(lines.size(), static_cast<qsizetype>(rows.size()));
    EXPECT_EQ(QSet<QByteArray>(lines.begin(), lines.end()).size(), lines.size());
}

TEST_F(CollectPostgresTest, EveryPartOfADayIsCountedOnceOnTheServer)
{
    PostgresServer server;
    QString why;
    if (!server.start(&why))
        GTEST_SKIP() << "PostgreSQL cannot be started here: " << why.toStdString();
    // The cases of the SQLite archive, each in a database of its own: the parts are found and
    // renumbered by the server's SQL.
    int n = 0;
    for (const dayparts::Case& c : dayparts::Cases()) {
        const QString database = QString("teile%1").arg(n++);
        ASSERT_TRUE(server.sql("postgres", {"CREATE DATABASE " + database}));
        QTemporaryDir dir;
        dayparts::Check(c, {dir.path(), server.url(database), dir.filePath("lohn.txt")});
    }
}

TEST_F(CollectPostgresTest, AnArchiveOfTheFirstVersionIsMigratedOnTheServer)
{
    PostgresServer server;
    QString why;
    if (!server.start(&why))
        GTEST_SKIP() << "PostgreSQL cannot be started here: " << why.toStdString();
    // The first version's tables and rows, the first row exported under two host names.
    QTemporaryDir dir;
    const QString path = dir.filePath("lohn.txt");
    QStringList sql{"CREATE DATABASE alt"};
    ASSERT_TRUE(server.sql("postgres", sql));
    sql = QStringList{"CREATE TABLE records (id BIGSERIAL PRIMARY KEY, ident INTEGER NOT NULL, kind TEXT NOT NULL, "
                      "start TEXT NOT NULL, code INTEGER NOT NULL, seq INTEGER NOT NULL, name TEXT NOT NULL, "
                      "duration INTEGER NOT NULL, readout TEXT NOT NULL, UNIQUE (ident, kind, start, code, seq))",
                      "CREATE TABLE exported (file TEXT NOT NULL, record BIGINT NOT NULL REFERENCES records (id), "
                      "PRIMARY KEY (file, record))"};
    const std::vector<archive::ArchiveRecord> old = readout();
    for (const archive::ArchiveRecord& r : old)
        sql << QString("INSERT INTO records (ident, kind, start, code, seq, name, duration, readout) "
                       "VALUES (%1, 'event', '%2', %3, %4, '%5', %6, '%7')")
                   .arg(r.ident)
                   .arg(r.start.text())
                   .arg(r.code)
                   .arg(r.seq)
                   .arg(r.name)
                   .arg(r.duration)
                   .arg(r.readout);
    sql << "INSERT INTO exported VALUES ('altrechner:" + path + "', 1)"
        << "INSERT INTO exported VALUES ('neuerrechner:" + path + "', 1)";
    ASSERT_TRUE(server.sql("alt", sql));

    archive::Archive archive;
    QString error;
    ASSERT_TRUE(archive.open({}, server.url("alt"), &error)) << error.toStdString();
    std::vector<archive::ArchiveRecord> rows;
    ASSERT_TRUE(archive.select({}, &rows, &error)) << error.toStdString();
    EXPECT_EQ(rows, old);
    int n = -1;
    ASSERT_TRUE(archive.exportNew(path, &n, &error)) << error.toStdString();
    EXPECT_EQ(n, 2); // F2 and "Aus"; F1 went out before
}

// The password stays off the command line, where every user sees it (ps): the server's own
// ways give it (PGPASSWORD, a password file named in the address, as ~/.pgpass would), one
// in the address is warned of, and a refusal is said in German.
TEST_F(CollectPostgresTest, APasswordComesFromTheServersOwnPlaces)
{
    PostgresServer server;
    QString why;
    if (!server.start(&why))
        GTEST_SKIP() << "PostgreSQL cannot be started here: " << why.toStdString();
    ASSERT_TRUE(server.addPasswordRole("anna", "geheim"));
    const QString socket = "?host=" + QUrl::toPercentEncoding(server.folder());
    const QString plain = "postgresql://anna@localhost/anna" + socket;
    QTemporaryDir dir;
    const QString passfile = dir.filePath("passwort");
    {
        QFile file(passfile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("*:*:*:anna:geheim\n");
        file.close();
        ASSERT_TRUE(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    }
    const QByteArray environment = qgetenv("PGPASSWORD");
    qunsetenv("PGPASSWORD");
    const QString warning = "Warnung: Das Passwort in der Datenbankadresse ist für jeden Benutzer";
    const struct {
        const char* what;
        QString url;
        const char* pgpassword;
        int status;
        QString says; // on the error stream; empty: nothing there
    } cases[] = {
        {"none", plain, nullptr, 2, "Der Datenbankserver verlangt ein Passwort: bitte in ~/.pgpass oder PGPASSWORD"},
        {"PGPASSWORD", plain, "geheim", 0, ""},
        {"passfile", plain + "&passfile=" + QUrl::toPercentEncoding(passfile), nullptr, 0, ""},
        {"in the address", "postgresql://anna:geheim@localhost/anna" + socket, nullptr, 0, warning},
        {"a wrong one", "postgresql://anna:falsch@localhost/anna" + socket, nullptr, 2,
         "Der Datenbankserver hat die Anmeldung abgelehnt: Benutzer oder Passwort falsch."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.pgpassword)
            qputenv("PGPASSWORD", c.pgpassword);
        else
            qunsetenv("PGPASSWORD");
        const CommandResult r = hlctl({"archive", "--database", c.url, "names"});
        EXPECT_EQ(r.status, c.status) << r.err;
        if (c.says.isEmpty())
            EXPECT_EQ(r.err, "");
        else
            EXPECT_NE(QString::fromStdString(r.err).indexOf(c.says), -1) << r.err;
        EXPECT_EQ(QString::fromStdString(r.err).indexOf("geheim"), -1) << r.err;
    }
    if (environment.isNull())
        qunsetenv("PGPASSWORD");
    else
        qputenv("PGPASSWORD", environment);
}
