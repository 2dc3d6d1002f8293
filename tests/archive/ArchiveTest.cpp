#include "archive/Archive.h"
#include "archive/ArchiveQueries.h"
#include "archive/ArchiveSchema.h"
#include "archive/DatabaseAddress.h"
#include "archive/PersonSummaries.h"
#include "archive/SqliteHandle.h"
#include "archive/StoredRow.h"
#include "archive/StoredStart.h"
#include "archive/WorktimeBook.h"
#include "archive/WriteTransaction.h"

#include "DamagedArchive.h"
#include "LogImage.h"
#include "RawSql.h"
#include "records/ExportFile.h"
#include "records/ExportLines.h"
#include "terminal/Cp1252.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <limits>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

using archive::Archive;
using archive::ArchiveFilter;
using archive::ArchiveRecord;
using records::DataImage;
using readouttest::DayImage;
using readouttest::LogImage;

namespace {

constexpr std::time_t kNow = 1'000'000'000;

void setIdent(DataImage& image, std::uint32_t ident)
{
    for (int i = 0; i < 4; ++i)
        image[13 + i] = static_cast<std::uint8_t>(ident >> (8 * (3 - i)));
}

void setName(DataImage& image, int key, const char* name)
{
    std::copy(name, name + std::strlen(name), image.data() + 35 + 15 * key);
}

// Ident 1234, two keys: F1 "Büro" from 01:00 for an hour, F2 "Lager" from 02:00 for half an
// hour, "Aus" at 02:30, on 20.05.1997 (half-day 0x4E20). `more` adds entries to the log.
DataImage events(std::vector<readouttest::Entry> more = {})
{
    std::vector<readouttest::Entry> log{{0xC8, 0x4E20}, {1, 3600}, {2, 7200}, {0x35, 9000}};
    log.insert(log.end(), more.begin(), more.end());
    DataImage image = LogImage(log);
    setIdent(image, 1234);
    image[19] = 4;
    setName(image, 0, "B\xFCro");
    setName(image, 1, "Lager");
    image.DecodeEvents();
    return image;
}

// Ident 5, daily statistics, two keys: 20.05.1997 F1 1 min; 21.05.1997 F2 30 s.
DataImage days()
{
    DataImage image = DayImage({{0x4E20, {60, 0}}, {0x4E22, {0, 30}}}, 0x4E22u << 16, 2);
    setIdent(image, 5);
    setName(image, 1, "Pause");
    return image;
}

std::vector<ArchiveRecord> recordsOf(const DataImage& image, const QString& readout = "r.hld")
{
    return archive::ReadoutRecords(image, readout, kNow);
}

QByteArray lines(const std::vector<ArchiveRecord>& records)
{
    QByteArray text;
    for (const ArchiveRecord& r : records)
        text += r.exportLine();
    return text;
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

using hltest::RawSql;

class ArchiveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(archive_.open(dir_.path(), {}, &error)) << error.toStdString();
    }
    int exportNew(const QString& path)
    {
        int written = -1;
        QString error;
        EXPECT_TRUE(archive_.exportNew(path, &written, &error)) << error.toStdString();
        return written;
    }
    Archive::Stored store(const DataImage& image)
    {
        Archive::Stored stored;
        QString error;
        EXPECT_TRUE(archive_.store(recordsOf(image), &stored, &error)) << error.toStdString();
        return stored;
    }
    std::vector<ArchiveRecord> select(const ArchiveFilter& filter = {})
    {
        std::vector<ArchiveRecord> records;
        QString error;
        EXPECT_TRUE(archive_.select(filter, &records, &error)) << error.toStdString();
        return records;
    }

    QTemporaryDir dir_;
    Archive archive_;
};

// The columns of a stored row, as plain values.
struct StoredRowFields {
    QVariant ident, kind, start, code, seq, name, duration, readout, open;
    archive::StoredRow row() const { return {ident, kind, start, code, seq, name, duration, readout, open}; }
};

} // namespace

TEST(ArchiveRecordTest, RowsGiveTheLinesOfTheExport)
{
    const DataImage event = events({{0x34, 9100}, {0xC8, 0x4E21}, {3, 100}});
    EXPECT_EQ(lines(recordsOf(event)), records::ExportRows(event, kNow));
    EXPECT_EQ(lines(recordsOf(days())), records::ExportRows(days(), kNow));

    const std::vector<ArchiveRecord> rows = recordsOf(events());
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (ArchiveRecord{1234, false, 1, "1997-05-20 01:00:00", 0, "Büro", 3600, "r.hld"}));
    EXPECT_EQ(rows[2], (ArchiveRecord{1234, false, 0x35, "1997-05-20 02:30:00", 0, "", 0, "r.hld"}));
    EXPECT_EQ(recordsOf(days())[3], (ArchiveRecord{5, true, 2, "1997-05-21", 0, "Pause", 30, "r.hld"}));
}

TEST(ArchiveRecordTest, LinesWrittenInPlaceAreTheExportsLines)
{
    // Every field at its edges: idents wider than their 8 places and negative, the key
    // without a space after its label, each state, names in Windows-1252, durations of no
    // minute, of a rounded hundredth and of the largest a row holds.
    const ArchiveRecord rows[] = {
        {1234, false, 1, "1997-05-20 01:00:00", 0, "B\u00fcro \u20ac", 3600, "r.hld"},
        {-7, false, 19, "2026-12-31 23:59:59", 0, "", 59, "r.hld"},
        {123456789, false, 20, "2026-01-01 00:00:00", 0, "Zwanzig", 4294967295u, "r.hld"},
        {std::numeric_limits<std::int32_t>::min(), false, 0x33, "2026-01-02 03:04:05", 0, "", 0, "r.hld"},
        {5, false, 0x34, "2026-01-02 03:04:05", 0, "", 0, "r.hld"},
        {5, false, 0x35, "2026-01-02 03:04:05", 0, "", 0, "r.hld"},
        {5, false, 0x37, "2026-01-02 03:04:05", 0, "", 0, "r.hld"},
        {5, false, 0xC8, "2026-01-02 03:04:05", 0, "", 0, "r.hld"},
        {5, true, 1, "2026-02-28", 0, "Pause", 61, "r.hld"},
        {5, true, 20, "2026-02-28", 0, "\u0160", 30, "r.hld"},
    };
    for (const ArchiveRecord& r : rows) {
        std::string name;
        ASSERT_TRUE(terminal::ToCp1252(r.name, &name));
        const QByteArray date = r.dayText();
        const QByteArray expected =
            r.day ? records::ExportDayLine(r.ident, r.code - 1, QByteArray::fromStdString(name), date, r.duration)
                  : records::ExportEventLine(r.ident, r.code, QByteArray::fromStdString(name),
                                             date + '\t' + r.start.text().mid(11).toLatin1(), r.duration);
        EXPECT_EQ(r.exportLine(), expected) << r.start.text().toStdString();
        // The listing: the same line with the name in UTF-8.
        const QByteArray listed =
            r.day ? records::ExportDayLine(r.ident, r.code - 1, r.name.toUtf8(), date, r.duration)
                  : records::ExportEventLine(r.ident, r.code, r.name.toUtf8(),
                                             date + '\t' + r.start.text().mid(11).toLatin1(), r.duration);
        QByteArray line = "before\n";
        r.appendListLine(&line);
        EXPECT_EQ(line, "before\n" + listed) << r.start.text().toStdString();
    }
    ArchiveRecord open = rows[0];
    open.open = true;
    open.duration = 0;
    EXPECT_EQ(open.listLine(), "    1234\tF01 \tBüro €\t20.05.1997\t01:00:00\toffen\n");
    EXPECT_EQ(open.exportLine(), "    1234\tF01 \tB\xFCro \x80\t20.05.1997\t01:00:00\t   0,00\n");
}

TEST(ArchiveRecordTest, AControlCharacterInANameIsABlankInTheLines)
{
    // A key's name as a terminal's setup may hold it: a tab or a line feed would make a
    // line of three or four fields, or two lines. The export of the readout itself alike.
    const ArchiveRecord tab{5, false, 1, "2026-01-02 03:04:05", 0, "Lager\tS\u00fcd", 60, "r.hld"};
    const ArchiveRecord feed{5, true, 2, "2026-01-02", 0, "Lager\nNord\r\x7f", 60, "r.hld"};
    EXPECT_EQ(tab.exportLine(), "       5\tF01 \tLager S\xFC" "d\t02.01.2026\t03:04:05\t   1,00\n");
    EXPECT_EQ(feed.listLine(), "       5\tF02 \tLager Nord  \t02.01.2026\t\t   1,00\n");
    DataImage image = events();
    setName(image, 0, "B\tro\n");
    const QByteArray rows = records::ExportRows(image, kNow);
    EXPECT_TRUE(rows.contains("\tB ro \t")) << rows.toStdString();
    for (const QByteArray& line : rows.split('\n'))
        EXPECT_TRUE(line.isEmpty() || line.count('\t') == 5) << line.toStdString();
}

TEST(ArchiveRecordTest, RowsAlikeInOneReadoutAreCounted)
{
    // Two presses of F1 in the same second: both are kept, told apart by seq.
    DataImage image = LogImage({{0xC8, 0x4E20}, {1, 60}, {1, 60}, {0x35, 70}});
    image.DecodeEvents();
    const std::vector<ArchiveRecord> rows = recordsOf(image);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].seq, 0);
    EXPECT_EQ(rows[1].seq, 1);
    EXPECT_EQ(rows[0].start, rows[1].start);
}

TEST_F(ArchiveTest, StoringAgainAddsNothingAndCompletesWhatHasGrown)
{
    const DataImage first = events({{1, 9500}}); // F1 still running at the read
    EXPECT_EQ(store(first).added, 4);
    const Archive::Stored again = store(first);
    EXPECT_EQ(again.added, 0);
    EXPECT_EQ(again.completed, 0);

    // Read again later: F1 has ended and "U" followed.
    const Archive::Stored later = store(events({{1, 9500}, {0x33, 9800}}));
    EXPECT_EQ(later.added, 1);
    EXPECT_EQ(later.completed, 1);
    const auto rows = select();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[3].duration, 300u);

    // The day being recorded grows the same way.
    EXPECT_EQ(store(days()).added, 4);
    DataImage more = days();
    more[DataImage::kRecords + 62 + 5] = 90; // 21.05.: F2 90 s
    const Archive::Stored grown = store(more);
    EXPECT_EQ(grown.added, 0);
    EXPECT_EQ(grown.completed, 1);
}

TEST_F(ArchiveTest, QueriesAgainstAHandCheckedTable)
{
    store(events());
    store(days());
    const QByteArray e1 = "    1234\tF01 \tB\xFCro\t20.05.1997\t01:00:00\t  60,00\n";
    const QByteArray e2 = "    1234\tF02 \tLager\t20.05.1997\t02:00:00\t  30,00\n";
    const QByteArray e3 = "    1234\tAus\t\t20.05.1997\t02:30:00\t\n";
    const QByteArray d1 = "       5\tF01 \t\t20.05.1997\t\t   1,00\n";
    const QByteArray d2 = "       5\tF02 \tPause\t20.05.1997\t\t   0,00\n";
    const QByteArray d3 = "       5\tF01 \t\t21.05.1997\t\t   0,00\n";
    const QByteArray d4 = "       5\tF02 \tPause\t21.05.1997\t\t   0,50\n";
    const struct {
        const char* name;
        ArchiveFilter filter;
        QByteArray expected;
    } cases[] = {
        {"everything", {}, d1 + d2 + d3 + d4 + e1 + e2 + e3},
        {"one terminal", {{}, {}, 1234}, e1 + e2 + e3},
        {"from a day on", {QDate(1997, 5, 21), {}, {}}, d3 + d4},
        {"up to a day", {{}, QDate(1997, 5, 20), {}}, d1 + d2 + e1 + e2 + e3},
        {"one day, one terminal", {QDate(1997, 5, 21), QDate(1997, 5, 21), 5}, d3 + d4},
        {"nothing there", {QDate(1997, 5, 22), {}, {}}, ""},
        {"an ident without rows", {{}, {}, 99}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lines(select(c.filter)), c.expected) << c.name;
}

TEST_F(ArchiveTest, ExportWritesEachRowOnceHeaderOnlyIntoANewFile)
{
    const QString path = dir_.filePath("export.txt");
    store(events());
    int written = -1;
    QString error;
    ASSERT_TRUE(archive_.exportNew(path, &written, &error)) << error.toStdString();
    EXPECT_EQ(written, 3);
    const QByteArray first = records::ExportHeader() + records::ExportRows(events(), kNow);
    EXPECT_EQ(fileBytes(path), first);

    ASSERT_TRUE(archive_.exportNew(path, &written, &error));
    EXPECT_EQ(written, 0);
    EXPECT_EQ(fileBytes(path), first);

    store(days());
    ASSERT_TRUE(archive_.exportNew(path, &written, &error));
    EXPECT_EQ(written, 4);
    EXPECT_EQ(fileBytes(path), first + records::ExportRows(days(), kNow));

    // Another file gets every row, and nothing new leaves a new file unmade.
    ASSERT_TRUE(archive_.exportNew(dir_.filePath("other.txt"), &written, &error));
    EXPECT_EQ(written, 7);
    ASSERT_TRUE(archive_.exportNew(dir_.filePath("other.txt"), &written, &error));
    store(events());
    ASSERT_TRUE(archive_.exportNew(dir_.filePath("none.txt"), &written, &error));
    ASSERT_TRUE(archive_.exportNew(dir_.filePath("none.txt"), &written, &error));
    EXPECT_EQ(written, 0);
}

TEST_F(ArchiveTest, AFailedExportNotesNothingSoTheNextWritesTheRows)
{
    store(events());
    const QString path = dir_.filePath("export.txt");
    ASSERT_TRUE(QDir(dir_.path()).mkdir("export.txt"));
    int written = -1;
    QString error;
    EXPECT_FALSE(archive_.exportNew(path, &written, &error));
    EXPECT_EQ(written, 0);
    EXPECT_TRUE(error.contains("Datei kann nicht geöffnet werden")) << error.toStdString();

    ASSERT_TRUE(QDir(dir_.path()).rmdir("export.txt"));
    ASSERT_TRUE(archive_.exportNew(path, &written, &error)) << error.toStdString();
    EXPECT_EQ(written, 3);
}

TEST(ArchiveOpenTest, ADatabaseThatCannotBeUsedIsRefusedWithItsReason)
{
    QTemporaryDir dir;
    QString error;
    {
        Archive archive;
        ASSERT_TRUE(QDir(dir.path()).mkdir(Archive::FileName()));
        EXPECT_FALSE(archive.open(dir.path(), {}, &error));
        EXPECT_TRUE(error.contains("Ordner")) << error.toStdString();
        ASSERT_TRUE(QDir(dir.path()).rmdir(Archive::FileName()));
    }
    {
        QFile garbage(QDir(dir.path()).filePath(Archive::FileName()));
        ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
        garbage.write(QByteArray(4096, 'x'));
        garbage.close();
        Archive archive;
        EXPECT_FALSE(archive.open(dir.path(), {}, &error));
        EXPECT_TRUE(error.startsWith("Archiv: ")) << error.toStdString();
        EXPECT_EQ(fileBytes(garbage.fileName()), QByteArray(4096, 'x'));
    }
    for (const char* url : {"mysql://host/db", "postgresql://host", "kein url"}) {
        Archive archive;
        EXPECT_FALSE(archive.open(dir.path(), url, &error)) << url;
        EXPECT_TRUE(error.contains("postgresql://")) << url;
    }
}

TEST_F(ArchiveTest, AnExportKilledBeforeItsCommitIsWrittenOnceByTheNextRun)
{
    store(events());
    store(days());
    const QString path = dir_.filePath("lohn.txt");
    const QByteArray all = records::ExportHeader() + lines(recordsOf(events())) + lines(recordsOf(days()));
    // Written and synced, then killed before the commit, in a process of its own: at the
    // first export into a new file, and at one after a committed export.
    for (const bool first : {true, false}) {
        SCOPED_TRACE(first ? "first export" : "later export");
        const QString target = first ? path : dir_.filePath("weiter.txt");
        QByteArray before;
        if (!first) {
            store(events());
            ASSERT_EQ(exportNew(target), 7);
            store(events({{3, 9100}, {0x35, 9200}}));
            before = fileBytes(target);
        }
        const pid_t child = ::fork();
        if (child == 0) {
            Archive killed;
            QString error;
            int written = 0;
            killed.setBeforeExportCommit([] { ::raise(SIGKILL); });
            if (killed.open(dir_.path(), {}, &error))
                killed.exportNew(target, &written, &error);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        ASSERT_GT(fileBytes(target).size(), before.size()); // the uncommitted lines are there

        const std::vector<ArchiveRecord> later = recordsOf(events({{3, 9100}, {0x35, 9200}}));
        EXPECT_EQ(exportNew(target), first ? 7 : 2);
        const QByteArray once = first ? all : before + lines({later.begin() + 3, later.end()});
        EXPECT_EQ(fileBytes(target), once);
        EXPECT_EQ(exportNew(target), 0);
        EXPECT_EQ(fileBytes(target), once);
    }
}

TEST_F(ArchiveTest, BytesSomeoneElseAppendedAreKept)
{
    store(events());
    const QString path = dir_.filePath("lohn.txt");
    ASSERT_EQ(exportNew(path), 3);
    QString error;
    const QByteArray theirs = "    4711\tF01 \tFremd\t01.01.2000\t08:00:00\t   1,00\n";
    ASSERT_EQ(records::ExportFile::AppendRows(path, theirs, [] { return true; }, &error), records::ExportFile::Result::Written);
    store(days());
    EXPECT_EQ(exportNew(path), 4);
    EXPECT_EQ(fileBytes(path), records::ExportHeader() + lines(recordsOf(events())) + theirs + lines(recordsOf(days())));
}

TEST_F(ArchiveTest, ExportsAndStoresRunningAtOnceWaitForEachOther)
{
    // Writers of their own, each with its own connection, store the same readouts and export
    // them into two files, at the same time: none fails ("database is locked"), and each
    // file gets each row once.
    const QString paths[] = {dir_.filePath("lohn.txt"), dir_.filePath("kasse.txt")};
    std::vector<std::thread> writers;
    std::atomic<int> failures{0};
    for (int w = 0; w < 4; ++w) {
        writers.emplace_back([&, w] {
            Archive mine;
            QString error;
            if (!mine.open(dir_.path(), {}, &error)) {
                ++failures;
                ADD_FAILURE() << error.toStdString();
                return;
            }
            for (int round = 0; round < 20; ++round) {
                Archive::Stored stored;
                int n = 0;
                const DataImage image = (round + w) % 2 ? events({{3, 9100 + 10 * round}}) : days();
                if (!mine.store(archive::ReadoutRecords(image, "r.hld", kNow), &stored, &error) ||
                    !mine.exportNew(paths[w % 2], &n, &error) || !mine.exportNew(paths[(w + 1) % 2], &n, &error)) {
                    ++failures;
                    ADD_FAILURE() << error.toStdString();
                    return;
                }
            }
        });
    }
    for (std::thread& t : writers)
        t.join();
    EXPECT_EQ(failures, 0);
    std::size_t closed = 0;
    for (const ArchiveRecord& r : select())
        closed += r.open ? 0 : 1;
    for (const QString& path : paths) {
        const QByteArray file = fileBytes(path);
        EXPECT_EQ(file.count('\n'), static_cast<qsizetype>(closed + 1));
        EXPECT_TRUE(file.startsWith(records::ExportHeader()));
        EXPECT_EQ(file.count(records::ExportHeader()), 1);
        QList<QByteArray> lines = file.split('\n');
        EXPECT_EQ(QSet<QByteArray>(lines.begin(), lines.end()).size(), lines.size()) << path.toStdString();
    }
}

TEST_F(ArchiveTest, ARunningEventStaysOpenUntilTheNextReadoutEndsIt)
{
    // F3 pressed at 02:31:40 and running at the read; then the terminal is emptied.
    const DataImage running = events({{3, 9100}});
    const Archive::Stored first = store(running);
    EXPECT_EQ(first.added, 4);
    EXPECT_EQ(first.open, 1);
    const QString path = dir_.filePath("lohn.txt");
    EXPECT_EQ(exportNew(path), 3); // not the open one: it has no duration yet
    std::vector<ArchiveRecord> rows = select();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_TRUE(rows[3].open);
    EXPECT_EQ(rows[3].listLine(), "    1234\tF03 \t\t20.05.1997\t02:31:40\toffen\n");

    // Read again without the deletion: still running, nothing changes.
    EXPECT_EQ(store(running).completed, 0);

    // The emptied terminal's new log: "Aus" at 02:41:40. F3 ran until then.
    DataImage next = LogImage({{0xC8, 0x4E20}, {0x35, 9700}});
    setIdent(next, 1234);
    next.DecodeEvents();
    const Archive::Stored closing = store(next);
    EXPECT_EQ(closing.added, 1);
    EXPECT_EQ(closing.completed, 1);
    EXPECT_EQ(closing.open, 0);
    rows = select();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_FALSE(rows[3].open);
    EXPECT_EQ(rows[3].duration, 600u);
    EXPECT_EQ(exportNew(path), 2);
    EXPECT_TRUE(fileBytes(path).endsWith("    1234\tF03 \t\t20.05.1997\t02:31:40\t  10,00\n"
                                         "    1234\tAus\t\t20.05.1997\t02:41:40\t\n"));

    // A readout that does not reach past it leaves an open row open; another terminal's
    // readout never touches it.
    store(events({{3, 9900}}));
    DataImage other = LogImage({{0xC8, 0x4E21}, {0x35, 100}});
    setIdent(other, 99);
    other.DecodeEvents();
    EXPECT_EQ(store(other).completed, 0);
    EXPECT_TRUE(select({{}, {}, 1234}).back().open);
}

TEST_F(ArchiveTest, AnArchiveOfTheFirstVersionIsMigratedInPlace)
{
    // An archive as the first version made it: its tables, rows, and export notes under two
    // host names of one PC; and the export file as it wrote it.
    QTemporaryDir old;
    const QString path = old.filePath("lohn.txt");
    const std::vector<ArchiveRecord> eventRows = recordsOf(events());
    const std::vector<ArchiveRecord> dayRows = recordsOf(days());
    QStringList sql{"CREATE TABLE records (id INTEGER PRIMARY KEY AUTOINCREMENT, ident INTEGER NOT NULL, kind TEXT NOT NULL, "
                    "start TEXT NOT NULL, code INTEGER NOT NULL, seq INTEGER NOT NULL, name TEXT NOT NULL, "
                    "duration INTEGER NOT NULL, readout TEXT NOT NULL, UNIQUE (ident, kind, start, code, seq))",
                    "CREATE TABLE exported (file TEXT NOT NULL, record BIGINT NOT NULL REFERENCES records (id), "
                    "PRIMARY KEY (file, record))"};
    for (const auto* rows : {&eventRows, &dayRows})
        for (const ArchiveRecord& r : *rows)
            sql << QString("INSERT INTO records (ident, kind, start, code, seq, name, duration, readout) "
                           "VALUES (%1, '%2', '%3', %4, %5, '%6', %7, '%8')")
                       .arg(r.ident)
                       .arg(QString(r.day ? "day" : "event"), r.start.text())
                       .arg(r.code)
                       .arg(r.seq)
                       .arg(r.name)
                       .arg(r.duration)
                       .arg(r.readout);
    // The three events went out under the old host name; the first again under the new one.
    for (int id : {1, 2, 3})
        sql << QString("INSERT INTO exported VALUES ('altrechner:%1', %2)").arg(path).arg(id);
    sql << QString("INSERT INTO exported VALUES ('neuerrechner:%1', 1)").arg(path);
    ASSERT_TRUE(RawSql(old.path(), sql));
    const QByteArray written = records::ExportHeader() + lines(eventRows);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(written);
    }

    Archive migrated;
    QString error;
    ASSERT_TRUE(migrated.open(old.path(), {}, &error)) << error.toStdString();
    std::vector<ArchiveRecord> rows;
    ASSERT_TRUE(migrated.select({}, &rows, &error)) << error.toStdString();
    std::vector<ArchiveRecord> expected = dayRows;
    expected.insert(expected.end(), eventRows.begin(), eventRows.end());
    EXPECT_EQ(rows, expected);
    // Only the day rows are new to the file, whatever the host is called now.
    int n = -1;
    ASSERT_TRUE(migrated.exportNew(path, &n, &error)) << error.toStdString();
    EXPECT_EQ(n, 4);
    EXPECT_EQ(fileBytes(path), written + lines(dayRows));

    QVariant version;
    EXPECT_TRUE(RawSql(old.path(), {"SELECT version FROM schema_version"}, &version));
    EXPECT_EQ(version.toInt(), archive::ArchiveSchema::kVersion);
    EXPECT_FALSE(RawSql(old.path(), {"SELECT COUNT(*) FROM exported"}));
    // Opened again: nothing more to do, nothing changes.
    Archive again;
    ASSERT_TRUE(again.open(old.path(), {}, &error)) << error.toStdString();
    ASSERT_TRUE(again.exportNew(path, &n, &error));
    EXPECT_EQ(n, 0);
}

TEST_F(ArchiveTest, AnIdentHasOneNameUntilItIsRemoved)
{
    QString error;
    ASSERT_TRUE(archive_.setName(1234, "  Müller, Anna ", &error)) << error.toStdString();
    ASSERT_TRUE(archive_.setName(5, "Lager", &error)) << error.toStdString();
    ASSERT_TRUE(archive_.setName(5, "Lager Süd", &error)) << error.toStdString();
    ASSERT_TRUE(archive_.setName(77, "Weg", &error)) << error.toStdString();
    ASSERT_TRUE(archive_.setName(77, " ", &error)) << error.toStdString();
    const std::map<std::int32_t, QString> expected{{5, "Lager Süd"}, {1234, "Müller, Anna"}};
    std::map<std::int32_t, QString> names;
    ASSERT_TRUE(archive_.names(&names, &error)) << error.toStdString();
    EXPECT_EQ(names, expected);

    // Control characters split lines; a right-to-left override or a zero-width character
    // makes a name look like another.
    for (const QString& refused : {QString("Anna\tMüller"), QString("An\nna"), QString(Archive::kNameLength + 1, 'x'),
                                   QString::fromUtf8("Anna \u202Eztiw"), QString::fromUtf8("An\u200Bna")}) {
        error.clear();
        EXPECT_FALSE(archive_.setName(5, refused, &error));
        EXPECT_FALSE(error.isEmpty());
    }
    ASSERT_TRUE(archive_.names(&names, &error));
    EXPECT_EQ(names, expected);
}

TEST(ArchiveOpenTest, AnArchiveOfVersionTwoGainsNamesAndKeepsItsRows)
{
    // The tables as version 2 made them, with a row and an export note.
    QTemporaryDir old;
    ASSERT_TRUE(RawSql(old.path(),
                       hltest::kVersionTwoTables +
                           QStringList{
                               "INSERT INTO records (ident, kind, start, code, seq, name, duration, readout) "
                               "VALUES (7, 'event', '1997-05-20 01:00:00', 1, 0, 'Büro', 3600, 'r.hld')"}));
    Archive migrated;
    QString error;
    ASSERT_TRUE(migrated.open(old.path(), {}, &error)) << error.toStdString();
    std::vector<ArchiveRecord> rows;
    ASSERT_TRUE(migrated.select({}, &rows, &error)) << error.toStdString();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].duration, 3600u);
    ASSERT_TRUE(migrated.setName(7, "Müller, Anna", &error)) << error.toStdString();
    QVariant version;
    EXPECT_TRUE(RawSql(old.path(), {"SELECT version FROM schema_version"}, &version));
    EXPECT_EQ(version.toInt(), archive::ArchiveSchema::kVersion);
}

// The plan SQLite chooses for `statement`, one line per step.
QStringList queryPlan(const QString& folder, const QString& statement)
{
    QStringList plan;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "plan");
        db.setDatabaseName(QDir(folder).filePath(Archive::FileName()));
        QSqlQuery q(db);
        bool ok = db.open() && q.prepare("EXPLAIN QUERY PLAN " + statement);
        QRegularExpressionMatchIterator names = QRegularExpression(":\\w+").globalMatch(statement);
        while (names.hasNext())
            q.bindValue(names.next().captured(), 1);
        if (!ok || !q.exec())
            plan << "failed: " + q.lastError().text();
        while (q.next())
            plan << q.value(3).toString();
    }
    QSqlDatabase::removeDatabase("plan");
    return plan;
}

TEST_F(ArchiveTest, EveryReadIsServedByAnIndexInItsOrder)
{
    store(events());
    store(days());
    const struct {
        const char* what;
        QString statement;
    } reads[] = {
        {"first ident", archive::ArchiveQueries::FirstIdent()},
        {"next ident", archive::ArchiveQueries::FirstIdentAfter()},
        {"all of an ident", archive::ArchiveQueries::RowsOfIdent(false, false)},
        {"a period", archive::ArchiveQueries::RowsOfIdent(true, true)},
        {"from a day", archive::ArchiveQueries::RowsOfIdent(true, false)},
        {"up to a day", archive::ArchiveQueries::RowsOfIdent(false, true)},
    };
    for (const auto& read : reads) {
        const QStringList plan = queryPlan(dir_.path(), read.statement);
        ASSERT_FALSE(plan.isEmpty()) << read.what;
        for (const QString& step : plan) {
            // A search through an index, never a scan of the table nor a sort of its own.
            EXPECT_TRUE(step.startsWith("SEARCH") && step.contains("INDEX records_"))
                << read.what << ": " << step.toStdString();
            EXPECT_FALSE(step.contains("TEMP B-TREE")) << read.what << ": " << step.toStdString();
        }
    }
    // An export reads the rows new to its file and the ones waiting for it, never the
    // archive from its start.
    const QStringList pending = queryPlan(dir_.path(), archive::ArchiveQueries::PendingExport());
    ASSERT_FALSE(pending.isEmpty());
    for (const QString& step : pending)
        EXPECT_FALSE(step.startsWith("SCAN r") || step.startsWith("SCAN records")) << step.toStdString();
    EXPECT_TRUE(pending.join('\n').contains("INTEGER PRIMARY KEY (rowid>?)")) << pending.join('\n').toStdString();

    // The order stays that of ident, start, then as stored, also for a period and a set of idents.
    std::vector<ArchiveRecord> all = select();
    ASSERT_EQ(all.size(), 7u);
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end(), [](const ArchiveRecord& a, const ArchiveRecord& b) {
        return std::tie(a.ident, a.start) < std::tie(b.ident, b.start);
    }));
    ArchiveFilter some;
    some.idents = {1234, 99};
    some.from = QDate(1997, 5, 20);
    some.to = QDate(1997, 5, 20);
    std::vector<ArchiveRecord> expected;
    std::copy_if(all.begin(), all.end(), std::back_inserter(expected),
                 [](const ArchiveRecord& r) { return r.ident == 1234; });
    EXPECT_EQ(select(some), expected);
    some.ident = 5;
    EXPECT_TRUE(select(some).empty());
}

TEST(ArchiveOpenTest, AnArchiveOfANewerVersionIsLeftAlone)
{
    QTemporaryDir dir;
    ASSERT_TRUE(RawSql(dir.path(), {"CREATE TABLE records (id INTEGER PRIMARY KEY)",
                                     "CREATE TABLE schema_version (version INTEGER NOT NULL)",
                                     QStringLiteral("INSERT INTO schema_version VALUES (%1)").arg(archive::ArchiveSchema::kVersion + 1)}));
    const QByteArray before = fileBytes(QDir(dir.path()).filePath(Archive::FileName()));
    Archive archive;
    QString error;
    EXPECT_FALSE(archive.open(dir.path(), {}, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("Version %1").arg(archive::ArchiveSchema::kVersion + 1))) << error.toStdString();
    EXPECT_EQ(fileBytes(QDir(dir.path()).filePath(Archive::FileName())), before);
}

TEST_F(ArchiveTest, ADamagedIndexIsFoundBeforeAnythingIsStored)
{
    store(events());
    QString error;
    EXPECT_TRUE(archive_.check(&error)) << error.toStdString();

    ASSERT_TRUE(DamageArchiveIndex(dir_.path()));

    Archive damaged;
    ASSERT_TRUE(damaged.open(dir_.path(), {}, &error)) << error.toStdString();
    EXPECT_FALSE(damaged.check(&error));
    EXPECT_TRUE(error.contains("beschädigt")) << error.toStdString();
    EXPECT_TRUE(error.contains(".recover")) << error.toStdString();
}

TEST_F(ArchiveTest, AStoredValueOfAnyKindIsCheckedAsItIsRead)
{
    // Values another program wrote into the file, of each of SQLite's kinds, in row 2 of
    // three (ident 1234: F1 01:00, F2 "Lager" 02:00, "Aus" 02:30). A row that cannot be taken
    // stops the reading with its number, after the rows before it; none is passed over.
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "handle");
        db.setDatabaseName(QDir(dir_.path()).filePath(Archive::FileName()));
        ASSERT_TRUE(db.open());
        EXPECT_NE(archive::SqliteHandle::Of(db), nullptr) << "rows would be read through Qt SQL, a QVariant per value";
    }
    QSqlDatabase::removeDatabase("handle");
    const struct {
        const char* column;
        const char* value;
    } cases[] = {
        {"ident", "1.5"}, {"ident", "'x'"}, {"ident", "X'01'"}, {"ident", "1099511627776"},
        {"kind", "X'6576656E74'"}, {"kind", "'week'"},
        {"start", "X'313939372D30352D32302030323A30303A3030'"}, {"start", "19970520"},
        {"code", "2.5"}, {"code", "'x'"}, {"seq", "-1"}, {"name", "X'4C61676572'"},
        {"duration", "1.5"}, {"duration", "4294967296"}, {"readout", "X'72'"}, {"open", "2"},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        {
            Archive writer;
            QString error;
            Archive::Stored stored;
            ASSERT_TRUE(writer.open(dir.path(), {}, &error) && writer.store(recordsOf(events()), &stored, &error));
        }
        ASSERT_TRUE(RawSql(dir.path(), {QString("UPDATE records SET %1 = %2 WHERE id = 2").arg(c.column, c.value)}))
            << c.column << " = " << c.value;
        Archive reader;
        QString error;
        ASSERT_TRUE(reader.open(dir.path(), {}, &error)) << error.toStdString();
        std::vector<QString> seen;
        EXPECT_FALSE(reader.each({}, [&](const ArchiveRecord& r) { seen.push_back(r.start.text()); return true; }, &error))
            << c.column << " = " << c.value;
        EXPECT_EQ(error, QString("Archiv: Die Zeile 2 der Tabelle records ist beschädigt (Spalte %1).").arg(c.column))
            << c.value;
        if (QLatin1String(c.column) == QLatin1String("ident")) {
            // The summaries walk the idents the same way: a spoiled one ends them too, never
            // passed over nor found again and again.
            error.clear();
            const auto any = [](std::int32_t, const archive::PersonSummary&) { return true; };
            EXPECT_FALSE(archive::PersonSummaries::Each(reader, {}, any, &error)) << c.value;
            EXPECT_EQ(error, QString("Archiv: Die Zeile 2 der Tabelle records ist beschädigt (Spalte ident).")) << c.value;
        }
        // (A spoiled ident or start moves the row elsewhere in the order.)
        if (QLatin1String(c.column) != QLatin1String("ident") && QLatin1String(c.column) != QLatin1String("start")) {
            EXPECT_EQ(seen, std::vector<QString>{"1997-05-20 01:00:00"}) << c.column << " = " << c.value;
        }
    }
}

TEST_F(ArchiveTest, ADamagedStartOutsideTheAskedDaysStillStopsTheReading)
{
    // A query of some days reads them through the index of ident and start; a start that
    // is no text, or no day of the archive's, sorts outside every such span. Found all the
    // same, it is said as a listing of everything says it, never passed over.
    store(events());
    ArchiveFilter may;
    may.from = may.to = QDate(1997, 5, 20);
    ASSERT_EQ(select(may).size(), 3u);
    for (const char* start : {"19970520", "'9999-12-30 08:00:00'", "'1969-12-31 23:00:00'", "'Mai 1997'", "X'31'"}) {
        SCOPED_TRACE(start);
        QTemporaryDir dir;
        {
            Archive writer;
            QString error;
            Archive::Stored stored;
            ASSERT_TRUE(writer.open(dir.path(), {}, &error) && writer.store(recordsOf(events()), &stored, &error));
        }
        ASSERT_TRUE(RawSql(dir.path(), {QString("UPDATE records SET start = %1 WHERE id = 2").arg(start)}));
        Archive reader;
        QString error;
        ASSERT_TRUE(reader.open(dir.path(), {}, &error)) << error.toStdString();
        for (const ArchiveFilter& filter : {ArchiveFilter{QDate(1997, 5, 20), QDate(1997, 5, 20)},
                                            ArchiveFilter{QDate(1997, 5, 20), {}}, ArchiveFilter{{}, QDate(1997, 5, 20)}}) {
            error.clear();
            EXPECT_FALSE(reader.each(filter, [](const ArchiveRecord&) { return true; }, &error));
            EXPECT_EQ(error, "Archiv: Die Zeile 2 der Tabelle records ist beschädigt (Spalte start).");
        }
        // The span of the ident's days, which the working time begins with, says it too.
        QDate first, last;
        error.clear();
        EXPECT_FALSE(archive::WorktimeBook(reader).span(1234, &first, &last, &error));
        EXPECT_EQ(error, "Archiv: Die Zeile 2 der Tabelle records ist beschädigt (Spalte start).");
    }
}

TEST_F(ArchiveTest, ARowOutsideTheArchivesDaysIsNotStored)
{
    std::vector<ArchiveRecord> rows = recordsOf(events());
    rows[1].start = archive::StoredStart("1969-12-31 23:00:00");
    Archive::Stored stored;
    QString error;
    EXPECT_FALSE(archive_.store(rows, &stored, &error));
    EXPECT_TRUE(error.contains("31.12.1969")) << error.toStdString();
    EXPECT_TRUE(error.contains("01.01.1970 bis zum 31.12.2099")) << error.toStdString();
    EXPECT_TRUE(select().empty());
}

TEST(ArchiveOpenTest, ADamagedSchemaIsSaidAndLeftAsItIs)
{
    // Tables lost or a version mark gone: said in German with what to do, nothing changed
    // (a migration would stop half-way on the driver's English).
    const struct {
        const char* what;
        QStringList spoil;
        const char* says;
    } cases[] = {
        {"persons dropped", {"DROP TABLE persons"}, "aber ihm fehlt die Tabelle persons"},
        {"readouts dropped", {"DROP TABLE readouts"}, "fehlt die Tabelle readouts"},
        {"book log dropped", {"DROP TABLE book_log"}, "fehlt die Tabelle book_log"},
        {"payouts dropped", {"DROP TABLE payouts"}, "fehlt die Tabelle payouts"},
        {"no version", {"DELETE FROM schema_version"}, "die Tabelle schema_version nennt keine Version"},
        {"records and version dropped", {"DROP TABLE schema_version", "DROP TABLE export_rows", "DROP TABLE export_waiting", "DROP TABLE records"},
         "ihm fehlt die Tabelle records"},
        {"version 3 with later tables", {"UPDATE schema_version SET version = 3"},
         "es hat die Version 3, aber schon die Tabelle export_waiting"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        {
            Archive made;
            QString error;
            ASSERT_TRUE(made.open(dir.path(), {}, &error)) << error.toStdString();
        }
        ASSERT_TRUE(RawSql(dir.path(), c.spoil));
        const QByteArray before = fileBytes(QDir(dir.path()).filePath(Archive::FileName()));
        Archive archive;
        QString error;
        EXPECT_FALSE(archive.open(dir.path(), {}, &error));
        EXPECT_TRUE(error.startsWith("Archiv: Das Archiv ist beschädigt: ")) << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.says))) << error.toStdString();
        // The version it has is said: the current one.
        if (QString(c.what) == "persons dropped") {
            EXPECT_TRUE(error.contains(QString("es hat die Version %1,").arg(archive::ArchiveSchema::kVersion)))
                << error.toStdString();
        }
        EXPECT_TRUE(error.contains("Sicherung der Archivdatei zurückspielen")) << error.toStdString();
        EXPECT_EQ(fileBytes(QDir(dir.path()).filePath(Archive::FileName())), before);
    }
}

TEST(ArchiveOpenTest, AMissingIndexIsMadeAgain)
{
    QTemporaryDir dir;
    {
        Archive made;
        QString error;
        ASSERT_TRUE(made.open(dir.path(), {}, &error)) << error.toStdString();
    }
    const QString indexes = "SELECT group_concat(name, ' ') FROM (SELECT name FROM sqlite_master WHERE type = 'index' "
                            "AND name NOT LIKE 'sqlite_%' ORDER BY name)";
    QVariant names;
    ASSERT_TRUE(RawSql(dir.path(), {indexes}, &names));
    const QString all = names.toString();
    EXPECT_EQ(all, "corrections_ident_day payouts_ident_month readouts_ident records_ident_start records_odd_start "
                   "records_open");
    ASSERT_TRUE(RawSql(dir.path(), {"DROP INDEX records_ident_start", "DROP INDEX readouts_ident",
                                    "DROP INDEX records_odd_start", "DROP INDEX corrections_ident_day",
                                    "DROP INDEX payouts_ident_month", indexes},
                       &names));
    EXPECT_EQ(names.toString(), "records_open");
    Archive archive;
    QString error;
    ASSERT_TRUE(archive.open(dir.path(), {}, &error)) << error.toStdString();
    ASSERT_TRUE(RawSql(dir.path(), {indexes}, &names));
    EXPECT_EQ(names.toString(), all);
}

TEST(WriteTransactionTest, TheDriversWordsAreSaidInGermanAndKeptBehind)
{
    const struct {
        const char* driver;
        const char* says;
    } cases[] = {
        {"database is locked Unable to fetch row", "Ein anderes Programm hält das Archiv gesperrt"},
        {"attempt to write a readonly database Unable to execute statement", "darf nicht geschrieben werden"},
        {"database or disk is full", "Der Datenträger des Archivs ist voll"},
        {"file is not a database Unable to execute statement", "keine Datenbank oder beschädigt"},
        {"no such table: persons Unable to execute statement", "Eine Tabelle des Archivs fehlt"},
        {"FATAL:  password authentication failed for user \"anna\"", "Benutzer oder Passwort falsch"},
        {"fe_sendauth: no password supplied", "~/.pgpass"},
        {"could not connect to server: Connection refused", "nicht erreichbar"},
        {"something new", "Datenbankfehler"},
    };
    for (const auto& c : cases) {
        const QString text = archive::WriteTransaction::ErrorText(QString::fromUtf8(c.driver));
        EXPECT_TRUE(text.startsWith("Archiv: ")) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.says))) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.driver))) << text.toStdString();
    }
}

TEST(StoredRowTest, RowsThisArchiveCannotHaveStoredAreRefused)
{
    const StoredRowFields good{1234, "event", "1997-05-20 01:00:00", 1, 0, "B\u00fcro", 3600, "r.hld", 0};
    ArchiveRecord r;
    QString why;
    ASSERT_TRUE(good.row().decode(&r, &why)) << why.toStdString();
    EXPECT_EQ(r, (ArchiveRecord{1234, false, 1, "1997-05-20 01:00:00", 0, "B\u00fcro", 3600, "r.hld", false}));

    const struct {
        const char* column;
        void (*spoil)(archive::StoredRow&);
    } cases[] = {
        {"ident", [](archive::StoredRow& s) { s.ident = QVariant(qint64{1} << 40); }},
        {"ident", [](archive::StoredRow& s) { s.ident = QVariant("1234"); }},
        {"ident", [](archive::StoredRow& s) { s.ident = QVariant(); }},
        {"kind", [](archive::StoredRow& s) { s.kind = QVariant("week"); }},
        {"start", [](archive::StoredRow& s) { s.start = QVariant("1997-05-20"); }},
        {"start", [](archive::StoredRow& s) { s.start = QVariant("1997-02-30 01:00:00"); }},
        {"start", [](archive::StoredRow& s) { s.start = QVariant("1997-05-20 25:00:00"); }},
        {"start", [](archive::StoredRow& s) { s.start = QVariant("-997-05-20 01:00:00"); }},
        {"start", [](archive::StoredRow& s) { s.start = QVariant("1997-05-20T01:00:00"); }},
        {"start", [](archive::StoredRow& s) { s.start = QVariant("1997-05-20 01:6x:00"); }},
        {"start", [](archive::StoredRow& s) { s.start = QVariant("0000-05-20 01:00:00"); }},
        {"start", [](archive::StoredRow& s) { s.start = QVariant(12); }},
        // Days outside the archive's (SupportedDays): no collection stores them.
        {"start", [](archive::StoredRow& s) { s.start = QVariant("9999-12-30 08:00:00"); }},
        {"start", [](archive::StoredRow& s) { s.start = QVariant("1969-12-31 23:00:00"); }},
        {"code", [](archive::StoredRow& s) { s.code = QVariant(256); }},
        {"code", [](archive::StoredRow& s) { s.code = QVariant(1.5); }},
        {"seq", [](archive::StoredRow& s) { s.seq = QVariant(-1); }},
        {"name", [](archive::StoredRow& s) { s.name = QVariant(); }},
        {"duration", [](archive::StoredRow& s) { s.duration = QVariant(qint64{1} << 32); }},
        {"duration", [](archive::StoredRow& s) { s.duration = QVariant(-1); }},
        {"readout", [](archive::StoredRow& s) { s.readout = QVariant(3); }},
        {"open", [](archive::StoredRow& s) { s.open = QVariant(2); }},
        {"open", [](archive::StoredRow& s) { s.open = QVariant(1); }}, // with a duration
        {"code", [](archive::StoredRow& s) { s.kind = QVariant("day"); s.start = QVariant("1997-05-20"); s.code = QVariant(0); }},
        {"open", [](archive::StoredRow& s) { s.code = QVariant(0x35); s.duration = QVariant(0); s.open = QVariant(1); }},
    };
    for (const auto& c : cases) {
        archive::StoredRow row = good.row();
        c.spoil(row);
        ArchiveRecord untouched;
        EXPECT_FALSE(row.decode(&untouched, &why)) << c.column;
        EXPECT_EQ(why, QString("Spalte ") + c.column);
        EXPECT_EQ(untouched, ArchiveRecord{});
    }
    // A day row and an open event are rows it stores.
    archive::StoredRow day = good.row();
    day.kind = "day";
    day.start = "1997-05-20";
    EXPECT_TRUE(day.decode(&r, &why));
    archive::StoredRow open = good.row();
    open.duration = 0;
    open.open = 1;
    ASSERT_TRUE(open.decode(&r, &why));
    EXPECT_TRUE(r.open);
}

TEST(DatabaseAddressTest, APasswordIsNeverShownBack)
{
    archive::DatabaseAddress a;
    QString error;
    for (const char* url : {"postgresql://anna:geheim@host:99999/db", "postgresql://anna:geheim@host/",
                            "postgres://anna:geheim@[::1/db", "mysql://anna:geheim@host/db",
                            "postgresql://anna:geheim@host/db?connect_timeout=0"}) {
        EXPECT_FALSE(archive::DatabaseAddress::Parse(url, &a, &error)) << url;
        EXPECT_FALSE(error.contains("geheim")) << error.toStdString();
        EXPECT_TRUE(error.contains("anna:***@")) << error.toStdString();
        // The archive knows addresses, not the options of a program that gives them.
        EXPECT_FALSE(error.contains("--")) << error.toStdString();
    }
    ASSERT_TRUE(archive::DatabaseAddress::Parse("postgresql://anna:ge%40heim@db.example:5433/lohn?connect_timeout=3", &a, &error));
    EXPECT_EQ(a.host, "db.example");
    EXPECT_EQ(a.port, 5433);
    EXPECT_EQ(a.password, "ge@heim");
    EXPECT_EQ(a.name, "lohn");
    EXPECT_TRUE(a.connectOptions().startsWith("connect_timeout=3;")) << a.connectOptions().toStdString();
    ASSERT_TRUE(archive::DatabaseAddress::Parse("postgresql:///lohn?host=/run/postgresql", &a, &error));
    EXPECT_EQ(a.host, "/run/postgresql");
    EXPECT_EQ(a.connectTimeout, 10);
}

TEST(DatabaseAddressTest, APasswordStaysOffTheCommandLine)
{
    // A password in the address is seen by every user (ps): warned of. The server's client
    // library finds it without: PGPASSWORD, ~/.pgpass, or a password file the address names.
    EXPECT_TRUE(archive::DatabaseAddress::PasswordWarning("postgresql://anna@db/lohn").isEmpty());
    EXPECT_TRUE(archive::DatabaseAddress::PasswordWarning("").isEmpty());
    const QString warning = archive::DatabaseAddress::PasswordWarning("postgresql://anna:geheim@db/lohn");
    EXPECT_TRUE(warning.contains("~/.pgpass")) << warning.toStdString();
    EXPECT_FALSE(warning.contains("geheim"));
    archive::DatabaseAddress a;
    QString error;
    ASSERT_TRUE(archive::DatabaseAddress::Parse("postgresql://anna@db/lohn?passfile=/home/anna/it's%20mine", &a, &error))
        << error.toStdString();
    EXPECT_EQ(a.password, "");
    EXPECT_EQ(a.passfile, "/home/anna/it's mine");
    EXPECT_TRUE(a.connectOptions().endsWith(";passfile='/home/anna/it\\'s mine'")) << a.connectOptions().toStdString();
    // The driver's options are separated by ";".
    EXPECT_FALSE(archive::DatabaseAddress::Parse("postgresql://anna@db/lohn?passfile=a%3Bb", &a, &error));
}

TEST_F(ArchiveTest, StoringReadsATerminalsOpenRowsThroughTheirIndexAlone)
{
    // Every row a terminal ever recorded stays in the archive, its open rows are a handful: a
    // collection that read the terminal's rows for its open ones would grow with the archive.
    // Each statement that store() runs and that looks for open rows is planned by SQLite
    // through the index of open rows (records_open).
    store(events());
    QSqlDatabase db = QSqlDatabase::database(archive_.connectionName(), false);
    sqlite3* handle = archive::SqliteHandle::Of(db);
    ASSERT_NE(handle, nullptr);
    std::vector<std::string> statements;
    sqlite3_trace_v2(
        handle, SQLITE_TRACE_STMT,
        [](unsigned, void* seen, void* statement, void*) {
            static_cast<std::vector<std::string>*>(seen)->push_back(sqlite3_sql(static_cast<sqlite3_stmt*>(statement)));
            return 0;
        },
        &statements);
    store(events({{3, 10800}}));
    sqlite3_trace_v2(handle, 0, nullptr, nullptr);

    int looked = 0;
    for (const std::string& sql : statements) {
        if (sql.rfind("SELECT", 0) != 0 || sql.find("open = 1") == std::string::npos)
            continue;
        ++looked;
        sqlite3_stmt* plan = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(handle, ("EXPLAIN QUERY PLAN " + sql).c_str(), -1, &plan, nullptr), SQLITE_OK) << sql;
        std::string details;
        while (sqlite3_step(plan) == SQLITE_ROW)
            details += reinterpret_cast<const char*>(sqlite3_column_text(plan, 3)) + std::string("\n");
        sqlite3_finalize(plan);
        EXPECT_NE(details.find("USING INDEX records_open"), std::string::npos) << sql << "\n" << details;
    }
    EXPECT_GE(looked, 2) << "the open rows closed and those counted";
}
