// The archive's summary as a workbook, the one function behind hlctl archive summary --format
// xlsx and the archive window's "Speichern unter… *.xlsx", read back by openpyxl: a sheet per
// person named "IDENT Name" within a sheet name's limits, persons apart even where long names
// are cut alike; a selection without persons gives the one sheet that says so; a save that
// fails says why.
#include "spreadsheet/SummaryWorkbook.h"

#include "WorktimeRows.h"
#include "XlsxCells.h"
#include "archive/Archive.h"
#include "base/AtomicFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using worktimetest::Event;
using worktimetest::kAus;
using worktimetest::kHour;

namespace {

class SummaryWorkbookTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        archive::Archive::Stored stored;
        std::vector<archive::ArchiveRecord> rows;
        for (const std::int32_t ident : {3, 12345678, 12345679}) {
            rows.push_back(Event(ident, "2026-11-02 08:00:00", 1, kHour));
            rows.push_back(Event(ident, "2026-11-02 09:00:00", kAus));
        }
        ASSERT_TRUE(archive.open(dir.path(), {}, &error) && archive.store(rows, &stored, &error)) << error.toStdString();
    }

    bool write(QDate from, QDate to, const QString& path, QString* error)
    {
        archive::ArchiveFilter filter;
        filter.from = from;
        filter.to = to;
        // Two long names alike in their first 31 characters, one with characters a sheet
        // name may not hold; ident 3 has no name.
        const std::map<std::int32_t, QString> names{
            {12345678, QStringLiteral("Mustermann-Lüdenscheidt, Erika Maria")},
            {12345679, QStringLiteral("Mustermann-Lüdenscheidt, Erika Marie")},
        };
        return spreadsheet::SummaryWorkbook::Write(archive, filter, names, records::SummaryPeriod::Week, path, error);
    }

    QTemporaryDir dir;
    archive::Archive archive;
};

TEST_F(SummaryWorkbookTest, ASheetPerPersonNamedByIdentAndName)
{
    const QString path = dir.filePath(QStringLiteral("summe.xlsx"));
    QString error;
    ASSERT_TRUE(write(QDate(2026, 11, 1), QDate(2026, 11, 30), path, &error)) << error.toStdString();
    const hltest::XlsxBook book = hltest::ReadXlsx(path);
    ASSERT_TRUE(book.error.isEmpty()) << book.error.toStdString();
    // Cut to 31 characters, the ident keeps the two alike names apart.
    EXPECT_EQ(book.sheets, (QStringList{"3", "12345678 Mustermann-Lüdenscheid", "12345679 Mustermann-Lüdenscheid"}));
    for (const QString& sheet : book.sheets)
        EXPECT_LE(sheet.size(), 31);
    EXPECT_EQ(book.cells.at(book.sheets[1]).at("A1").value.toString(),
              "Mustermann-Lüdenscheidt, Erika Maria (Ident-Nummer 12345678), 01.11.2026 bis 30.11.2026");
}

// No person has amounts in the days: still a workbook, its one sheet saying so, so that a
// scheduled run never leaves the previous run's file under the name as if it were this one.
TEST_F(SummaryWorkbookTest, NoPersonInTheSelectionGivesTheSheetThatSaysSo)
{
    const QString path = dir.filePath(QStringLiteral("leer.xlsx"));
    QString error;
    ASSERT_TRUE(base::AtomicFile::Write(path, "old", &error));
    ASSERT_TRUE(write(QDate(2027, 1, 1), QDate(2027, 1, 31), path, &error)) << error.toStdString();
    const hltest::XlsxBook book = hltest::ReadXlsx(path);
    ASSERT_TRUE(book.error.isEmpty()) << book.error.toStdString();
    EXPECT_EQ(book.sheets, QStringList{"Auswertung"});
    EXPECT_EQ(book.cells.at("Auswertung").at("A1").value.toString(), spreadsheet::SummaryWorkbook::NothingText());
}

// A folder where the file should go: an error saying so, the folder left as it was.
TEST_F(SummaryWorkbookTest, AFailedSaveLeavesThePreviousFile)
{
    const QString folder = dir.filePath(QStringLiteral("ordner.xlsx"));
    ASSERT_TRUE(QDir().mkdir(folder));
    QString error;
    EXPECT_FALSE(write(QDate(2026, 11, 1), QDate(2026, 11, 30), folder, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

} // namespace
