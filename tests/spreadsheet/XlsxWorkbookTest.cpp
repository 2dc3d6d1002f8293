// The workbook's rules: the names a spreadsheet accepts for its sheets, and a save that
// either writes the whole file or leaves what was there.
#include "spreadsheet/XlsxWorkbook.h"

#include "FileBytes.h"
#include "ProgramRun.h"
#include "XlsxCells.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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

} // namespace
