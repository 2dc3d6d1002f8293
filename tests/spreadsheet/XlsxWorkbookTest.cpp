// The workbook's rules: the names a spreadsheet accepts for its sheets, and a save that
// either writes the whole file or leaves what was there.
#include "spreadsheet/XlsxWorkbook.h"

#include "FileBytes.h"
#include "FileSizeLimit.h"
#include "ProgramRun.h"
#include "XlsxCells.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using spreadsheet::XlsxCell;
using spreadsheet::XlsxWorkbook;

TEST(XlsxWorkbookTest, SheetNamesAreMadeAcceptableAndUnique)
{
    struct Case {
        const char* wanted;
        const char* given;
    };
    const std::vector<Case> cases = {
        {"12 Erika Muster", "12 Erika Muster"},
        {"12 erika muster", "12 erika muster (2)"}, // names are the same whatever the case
        {"7 A/B: [Lager]*?\\", "7 A_B_ _Lager____"},
        {"1234 Bartholomäus Langname-Mustermann", "1234 Bartholomäus Langname-Must"}, // 31 characters
        {"1234 Bartholomäus Langname-Mustermann", "1234 Bartholomäus Langname- (2)"},
        {"'zitiert'", "zitiert"},
        {"", "Tabelle"},
    };
    XlsxWorkbook book;
    QStringList given;
    for (const Case& c : cases) {
        const int sheet = book.addSheet(QString::fromUtf8(c.wanted));
        book.set(sheet, 0, 0, XlsxCell::Text(QStringLiteral("x")));
        EXPECT_EQ(book.sheetName(sheet), QString::fromUtf8(c.given)) << c.wanted;
        given << QString::fromUtf8(c.given);
    }
    // The spreadsheet takes them as they are.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("names.xlsx"));
    QString error;
    ASSERT_TRUE(book.save(path, &error)) << error.toStdString();
    EXPECT_EQ(hltest::ReadXlsx(path).sheets, given);
}

TEST(XlsxWorkbookTest, CellNames)
{
    struct Case {
        int row, column;
        const char* name;
    };
    for (const Case& c : {Case{0, 0, "A1"}, Case{9, 25, "Z10"}, Case{0, 26, "AA1"}, Case{1, 51, "AZ2"},
                          Case{2, 52, "BA3"}, Case{0, 701, "ZZ1"}, Case{0, 702, "AAA1"}})
        EXPECT_EQ(XlsxWorkbook::CellName(c.row, c.column), QString::fromLatin1(c.name));
}

// A refused save leaves what was at the path: a special file, an old file when there is
// nothing to write or a date no spreadsheet can hold.
TEST(XlsxWorkbookTest, ARefusedSaveLeavesWhatWasThere)
{
    XlsxWorkbook good;
    good.set(good.addSheet(QStringLiteral("A")), 0, 0, XlsxCell::Day(QDate(2026, 11, 2)));
    const hltest::ByteNamedFolder folder;
    for (const hltest::SpecialFile& special : hltest::SpecialFiles(folder.path("nowhere/x"))) {
        SCOPED_TRACE(special.name);
        const std::string p = folder.path(std::string("t-") + special.name);
        if (!special.make(p))
            continue; // a device node only root can make
        QString error;
        EXPECT_FALSE(good.save(QString::fromStdString(p), &error));
        EXPECT_FALSE(error.isEmpty());
        hltest::ExpectUntouched(special, p);
    }
    QTemporaryDir dir;
    const QString old = dir.filePath(QStringLiteral("old.xlsx"));
    ASSERT_TRUE(hltest::WriteFile(old, "the previous file\n"));
    XlsxWorkbook badDate;
    badDate.set(badDate.addSheet(QStringLiteral("A")), 3, 1, XlsxCell::Day(QDate(1899, 12, 31)));
    XlsxWorkbook noDate;
    noDate.set(noDate.addSheet(QStringLiteral("A")), 0, 0, XlsxCell::Day(QDate()));
    struct Case {
        const char* what;
        const XlsxWorkbook* book;
        const char* reason;
    };
    const XlsxWorkbook empty;
    for (const Case& c : {Case{"no sheet", &empty, "keine Tabelle"}, Case{"1899", &badDate, "A!B4 hat kein gültiges Datum"},
                          Case{"no date", &noDate, "A!A1 hat kein gültiges Datum"}}) {
        SCOPED_TRACE(c.what);
        QString error;
        EXPECT_FALSE(c.book->save(old, &error));
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason))) << error.toStdString();
        EXPECT_EQ(hltest::ReadFile(old), QByteArray("the previous file\n"));
    }
    QString error;
    ASSERT_TRUE(good.save(old, &error)) << error.toStdString();
    EXPECT_TRUE(hltest::ReadFile(old).startsWith("PK"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("old.xlsx")});
}

// The temporary folder full: said in German, naming the folder, the target untouched, and
// none of libxlsxwriter's own English lines on the standard error.
TEST(XlsxWorkbookTest, AFullTemporaryFolderIsSaidInGermanAndNothingElse)
{
    QTemporaryDir dir;
    const QString old = dir.filePath(QStringLiteral("old.xlsx"));
    ASSERT_TRUE(hltest::WriteFile(old, "the previous file\n"));
    XlsxWorkbook book;
    const int sheet = book.addSheet(QStringLiteral("A"));
    for (int row = 0; row < 2000; ++row)
        book.set(sheet, row, 0, XlsxCell::Text(QStringLiteral("Zeile %1 mit etwas Text").arg(row)));
    const QString said = dir.filePath(QStringLiteral("stderr.txt"));
    QString error;
    bool saved = true;
    {
        // The standard error into a file of the test's while the save runs.
        std::fflush(stderr);
        const int kept = ::dup(STDERR_FILENO);
        const int into = ::open(QFile::encodeName(said).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(into, 0);
        ::dup2(into, STDERR_FILENO);
        ::close(into);
        {
            const FileSizeLimit fullDisk(2048);
            saved = book.save(old, &error);
        }
        std::fflush(stderr);
        ::dup2(kept, STDERR_FILENO);
        ::close(kept);
    }
    EXPECT_FALSE(saved);
    EXPECT_TRUE(error.startsWith(old + QStringLiteral(": Im Ordner für vorläufige Dateien ("))) << error.toStdString();
    EXPECT_EQ(hltest::ReadFile(said), QByteArray());
    EXPECT_EQ(hltest::ReadFile(old), QByteArray("the previous file\n"));
}

// A save that was killed leaves its temporary folder; a later save clears one nobody has
// touched for a while, never one in use or another program's.
TEST(XlsxWorkbookTest, TheTemporaryFolderOfAKilledSaveIsClearedByALaterOne)
{
    QTemporaryDir temporary, target;
    const QByteArray before = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temporary.path()));
    const auto make = [&](const QString& name, int minutesAgo) {
        const QString folder = temporary.filePath(name);
        EXPECT_TRUE(QDir().mkpath(folder));
        EXPECT_TRUE(hltest::WriteFile(folder + QStringLiteral("/book.xlsx"), "part"));
        const std::time_t then = std::time(nullptr) - 60 * minutesAgo;
        const struct timespec times[2] = {{then, 0}, {then, 0}};
        EXPECT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(folder).constData(), times, 0), 0);
    };
    make(QStringLiteral("hl-workbook-a1B2c3"), 60);
    make(QStringLiteral("hl-workbook-Z9y8X7"), 0);
    make(QStringLiteral("other-a1B2c3"), 60);
    XlsxWorkbook book;
    book.set(book.addSheet(QStringLiteral("A")), 0, 0, XlsxCell::Text(QStringLiteral("x")));
    QString error;
    const bool saved = book.save(target.filePath(QStringLiteral("t.xlsx")), &error);
    if (before.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", before);
    ASSERT_TRUE(saved) << error.toStdString();
    QStringList left = QDir(temporary.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    left.sort();
    EXPECT_EQ(left, (QStringList{"hl-workbook-Z9y8X7", "other-a1B2c3"}));
}

} // namespace
