/*
 * Checks the text export of a decoded readout and how ExportFile::Append and
 * ExportFile::AppendRows put it into a file. ExportRows turns a DataImage's events or day records
 * into tab-separated lines that follow ExportHeader. Append writes the header and rows, calling
 * the ask callback when the file already holds data. The tests cover byte-exact lines, a header
 * alone for an empty readout, and failures that cut the file back or remove one just made. They
 * also cover concurrent appenders that wait on an exclusive flock, and the refusal of FIFOs and
 * devices without blocking.
 */
#include "records/ExportFile.h"

#include "FileSizeLimit.h"
#include "LogImage.h"
#include "records/DataImage.h"
#include "records/ExportLines.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace records;
using readouttest::DayImage;
using readouttest::LogImage;
using Result = ExportFile::Result;

namespace {

const std::time_t kNow = hl::LocalTime(2026, 12, 12, 18, 0, 0);
// Tab-separated column names ending in a newline; every file these tests write starts with it
// exactly once.
const QByteArray kHeader = "Ident-Nummer\tF-Taste\tBenennung\tDatum\tUhrzeit\tDauer\n";

// Gives "<missing>" when the file cannot be opened, so a file that should exist fails the
// comparison instead of matching an empty array.
QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Ident 1234; F2 "Büro" (Windows-1252) for 90 seconds, then "Aus".
DataImage oneKeyEvent()
{
    DataImage image = LogImage({{0xC8, 0x4E20}, {2, 3600}, {0x35, 3690}});
    // Bytes 15 and 16 hold the ident high byte first: 0x04 * 256 + 0xD2 = 1234, the number the
    // rows show.
    image[15] = 0x04;
    image[16] = 0xD2;
    image[19] = 22;
    const char name[] = "B\xFCro";
    // Copies the four name bytes without the terminating zero of the literal.
    std::copy(name, name + 4, image.data() + 35 + 15);
    image.DecodeEvents();
    return image;
}

TEST(ExportFileTest, EventAndStateLinesByteForByte)
{
    EXPECT_EQ(ExportHeader(), kHeader);
    DataImage image = oneKeyEvent();
    // The 90 seconds between the two entries print as 1,50, so durations are minutes with a
    // decimal comma; the state row leaves the duration empty and the ident is right-aligned in
    // eight places.
    EXPECT_EQ(ExportRows(image, kNow), QByteArray("    1234\tF02 \tB\xFCro\t20.05.1997\t01:00:00\t   1,50\n"
                                                  "    1234\tAus\t\t20.05.1997\t01:01:30\t\n"));
    // F20 has no trailing blank; a code without a key is "Unbek."; the other state words.
    image[DataImage::kEventTable] = 20;
    // The byte 8 past the table start carries the code of the second row: 0x34 turns its word from
    // "Aus" into "Auto-U".
    image[DataImage::kEventTable + 8] = 0x34;
    EXPECT_EQ(ExportRows(image, kNow), QByteArray("    1234\tF20\t\t20.05.1997\t01:00:00\t   1,50\n"
                                                  "    1234\tAuto-U\t\t20.05.1997\t01:01:30\t\n"));
    // Code 21 has no key, so its row reads "Unbek." and its duration stays empty.
    image[DataImage::kEventTable] = 21;
    image[DataImage::kEventTable + 8] = 0x33;
    // With bytes 13 to 16 all 0xFF the ident column reads -1, still right-aligned like 1234.
    image[15] = 0xFF;
    image[16] = 0xFF;
    image[13] = 0xFF;
    image[14] = 0xFF;
    EXPECT_EQ(ExportRows(image, kNow), QByteArray("      -1\tUnbek.\t\t20.05.1997\t01:00:00\t\n"
                                                  "      -1\tU\t\t20.05.1997\t01:01:30\t\n"));
}

TEST(ExportFileTest, DayLinesRepeatEveryKeyWithAnEmptyTime)
{
    // Two day records, each with a total per key, give one row per key and day with an empty time
    // column; 60 s prints as 1,00, 30 s as 0,50, and a key with 0 s still gets its row.
    DataImage image = DayImage({{0x4E20, {60, 0}}, {0x4E22, {0, 30}}}, 0x4E22u << 16, 2);
    image[16] = 5;
    EXPECT_EQ(ExportRows(image, kNow), QByteArray("       5\tF01 \t\t20.05.1997\t\t   1,00\n"
                                                  "       5\tF02 \t\t20.05.1997\t\t   0,00\n"
                                                  "       5\tF01 \t\t21.05.1997\t\t   0,00\n"
                                                  "       5\tF02 \t\t21.05.1997\t\t   0,50\n"));
}

TEST(ExportFileTest, HeaderOnlyIntoAnEmptyFileAppendingOnlyWhenAgreed)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("export.txt");
    const DataImage image = oneKeyEvent();
    const QByteArray rows = ExportRows(image, kNow);
    int asked = 0;
    bool answer = true;
    // Counts its calls and returns the current answer, so the test sees both whether and how often
    // Append asked.
    auto ask = [&] { return ++asked, answer; };
    QString error;

    // A file that does not exist yet gets the header and rows without a question.
    EXPECT_EQ(ExportFile::Append(path, image, ask, kNow, &error), Result::Written);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(contents(path), kHeader + rows);

    // The file now has data, so Append asks once and adds the rows without a second header.
    EXPECT_EQ(ExportFile::Append(path, image, ask, kNow, &error), Result::Written);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(contents(path), kHeader + rows + rows);

    answer = false;
    // A "no" gives Declined and leaves the file untouched.
    EXPECT_EQ(ExportFile::Append(path, image, ask, kNow, &error), Result::Declined);
    EXPECT_EQ(contents(path), kHeader + rows + rows);

    // A readout without data: only the header into an empty file, nothing when appending.
    const QString empty = dir.filePath("empty.txt");
    // An empty DataImage has no rows: a new file gets just the header, and a later append, even
    // after a yes, adds nothing.
    EXPECT_EQ(ExportFile::Append(empty, DataImage(), ask, kNow, &error), Result::Written);
    EXPECT_EQ(contents(empty), kHeader);
    answer = true;
    EXPECT_EQ(ExportFile::Append(empty, DataImage(), ask, kNow, &error), Result::Written);
    EXPECT_EQ(contents(empty), kHeader);
    EXPECT_EQ(ExportFile::AppendQuestionText(), "Die Datei enthält bereits Daten.\nSollen die neuen Daten angehängt werden?");
}

TEST(ExportFileTest, FailuresLeaveTheFileAsItWas)
{
    QTemporaryDir dir;
    QString error;
    auto yes = [] { return true; };
    // A directory cannot be opened as the export file; the error text is set.
    EXPECT_EQ(ExportFile::Append(dir.path(), oneKeyEvent(), yes, kNow, &error), Result::OpenFailed);
    EXPECT_EQ(error, "Datei kann nicht geöffnet werden");
    // A missing parent directory is not created.
    EXPECT_EQ(ExportFile::Append(dir.filePath("no/such.txt"), oneKeyEvent(), yes, kNow, &error), Result::OpenFailed);
    EXPECT_FALSE(QFile::exists(dir.filePath("no")));

    // A write that fails half-way (a full disk) is cut back to the old length.
    const QString path = dir.filePath("full.txt");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kHeader);
    }
    // 2000 events make rows far beyond 4096 bytes, so the write breaks off part way.
    DataImage many = LogImage(std::vector<readouttest::Entry>(2000, {1, 100}));
    many.DecodeEvents();
    {
        const FileSizeLimit fullDisk(4096);
        // fullDisk is held only for this one append.
        EXPECT_EQ(ExportFile::Append(path, many, yes, kNow, &error), Result::WriteFailed);
    }
    EXPECT_TRUE(error.contains("full.txt konnte nicht geschrieben werden")) << error.toStdString();
    EXPECT_TRUE(error.contains("größer, als das System für eine Datei erlaubt")) << error.toStdString();
    // The file is cut back to the header it had before.
    EXPECT_EQ(contents(path), kHeader);

    // A file the failed export made is not left behind empty.
    const QString made = dir.filePath("new.txt");
    {
        const FileSizeLimit fullDisk(4096);
        EXPECT_EQ(ExportFile::Append(made, many, yes, kNow, &error), Result::WriteFailed);
    }
    // A file that the failed append created is removed.
    EXPECT_FALSE(QFile::exists(made));
}

// Whether someone waits for a lock on the file at `path`: the kernel lists a waiter with "->"
// in /proc/locks, by the file's device and inode.
bool WaitsForALock(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    // Only the inode is matched; the ":" before it keeps inode 12 from matching a line ending in
    // 112.
    const QByteArray file = QByteArray::number(static_cast<qulonglong>(st.st_ino));
    // Re-reads /proc/locks about every millisecond, because each read is a snapshot; after 30 s
    // without a waiter it gives false.
    for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30); std::chrono::steady_clock::now() < until;
         std::this_thread::sleep_for(std::chrono::milliseconds(1))) {
        QFile locks(QStringLiteral("/proc/locks"));
        if (!locks.open(QIODevice::ReadOnly))
            return false;
        for (const QByteArray& line : locks.readAll().split('\n')) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            // On a waiter's line "->" takes field 1 and moves the major:minor:inode field to index
            // 6.
            if (fields.size() > 6 && fields[1] == "->" && fields[6].endsWith(":" + file))
                return true;
        }
    }
    return false;
}

TEST(ExportFileTest, AppendersAtOnceLoseNothingAndWriteOneHeader)
{
    // Each append a block of lines of its own, large enough that appenders overlap.
    QTemporaryDir dir;
    const QString path = dir.filePath("export.txt");
    // 8 × 60 × 200 = 96000 lines, each "w-i-k" and so different from all others.
    constexpr int kWriters = 8, kRounds = 60, kLines = 200;
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([&, w] {
            for (int i = 0; i < kRounds; ++i) {
                QByteArray block;
                for (int k = 0; k < kLines; ++k)
                    block += QByteArray::number(w) + '-' + QByteArray::number(i) + '-' + QByteArray::number(k) + '\n';
                QString error;
                EXPECT_EQ(ExportFile::AppendRows(path, block, [] { return true; }, &error), Result::Written)
                    << error.toStdString();
            }
        });
    }
    for (std::thread& t : writers)
        t.join();
    QList<QByteArray> lines = contents(path).split('\n');
    // The text must end in a newline, so the last split piece is empty.
    ASSERT_EQ(lines.takeLast(), "");
    ASSERT_FALSE(lines.isEmpty());
    // A second header would raise the count below to 96001, so the header appears once and first.
    EXPECT_EQ(lines.takeFirst() + '\n', kHeader);
    EXPECT_EQ(lines.size(), kWriters * kRounds * kLines);
    // As many distinct lines as written: none doubled or run together, and with the count above
    // none lost.
    EXPECT_EQ(QSet<QByteArray>(lines.begin(), lines.end()).size(), kWriters * kRounds * kLines);

    // While another writer holds the file, an appender waits, and then comes after it.
    const int other = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    const QByteArray before = contents(path);
    std::thread waiting([&] {
        QString error;
        EXPECT_EQ(ExportFile::AppendRows(path, "danach\n", [] { return true; }, &error), Result::Written);
    });
    // The appender must be listed as a waiter before the test writes, or the order below would
    // prove nothing.
    EXPECT_TRUE(WaitsForALock(path)) << "the appender never came to wait for the lock";
    EXPECT_EQ(contents(path), before);
    // Written while the lock is still held; closing the only descriptor that holds it releases the
    // flock and lets the appender in.
    ASSERT_EQ(::write(other, "zuerst\n", 7), 7);
    ::close(other);
    waiting.join();
    // The appender's line lands after the other writer's.
    EXPECT_EQ(contents(path), before + "zuerst\ndanach\n");
}

TEST(ExportFileTest, OnlyARegularFileIsWrittenAndNothingBlocks)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath("fifo");
    // A FIFO with no reader: a plain open for writing on it would wait for one.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const struct {
        QString path;
        const char* kind;
    } cases[] = {{fifo, "FIFO"}, {"/dev/null", "Gerät"}};
    // Each case must give OpenFailed, and the loop finishing shows that Append did not block on
    // the FIFO.
    for (const auto& c : cases) {
        QString error;
        EXPECT_EQ(ExportFile::Append(c.path, oneKeyEvent(), [] { return true; }, kNow, &error), Result::OpenFailed)
            << c.kind;
        EXPECT_TRUE(error.contains(c.kind) && error.contains("keine gewöhnliche Datei")) << error.toStdString();
        // The error must not speak of shortening the file.
        EXPECT_FALSE(error.contains("gekürzt")) << error.toStdString();
    }
}

} // namespace
