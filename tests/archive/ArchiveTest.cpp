#include "archive/Archive.h"

#include "LogImage.h"
#include "readout/core/ExportLines.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using archive::Archive;
using archive::ArchiveFilter;
using archive::ArchiveRecord;
using hlminid::DataImage;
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

class ArchiveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(archive_.open(dir_.path(), {}, &error)) << error.toStdString();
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

} // namespace

TEST(ArchiveRecordTest, RowsGiveTheLinesOfTheExport)
{
    const DataImage event = events({{0x34, 9100}, {0xC8, 0x4E21}, {3, 100}});
    EXPECT_EQ(lines(recordsOf(event)), hlminid::ExportRows(event, kNow));
    EXPECT_EQ(lines(recordsOf(days())), hlminid::ExportRows(days(), kNow));

    const std::vector<ArchiveRecord> rows = recordsOf(events());
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (ArchiveRecord{1234, false, 1, "1997-05-20 01:00:00", 0, "Büro", 3600, "r.hld"}));
    EXPECT_EQ(rows[2], (ArchiveRecord{1234, false, 0x35, "1997-05-20 02:30:00", 0, "", 0, "r.hld"}));
    EXPECT_EQ(recordsOf(days())[3], (ArchiveRecord{5, true, 2, "1997-05-21", 0, "Pause", 30, "r.hld"}));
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
    const QByteArray first = hlminid::ExportHeader() + hlminid::ExportRows(events(), kNow);
    EXPECT_EQ(fileBytes(path), first);

    ASSERT_TRUE(archive_.exportNew(path, &written, &error));
    EXPECT_EQ(written, 0);
    EXPECT_EQ(fileBytes(path), first);

    store(days());
    ASSERT_TRUE(archive_.exportNew(path, &written, &error));
    EXPECT_EQ(written, 4);
    EXPECT_EQ(fileBytes(path), first + hlminid::ExportRows(days(), kNow));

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
