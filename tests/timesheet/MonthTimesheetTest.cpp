// The timesheet of a month as hlctl and the archive window write it: the file's name chooses
// PDF or workbook, any other name is refused before anything is read or written; the persons
// asked for each get one sheet, in ident order.
#include "timesheet/MonthTimesheet.h"

#include "FileBytes.h"
#include "WorktimeRows.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using timesheet::MonthTimesheet;
using namespace worktimetest;
using hltest::ReadFile;
using hltest::WriteFile;

// Any day of the month to print selects it; kToday is passed to every Write as the day of writing,
// after that month.
const QDate kNovember(2026, 11, 17);
const QDate kToday(2026, 12, 9);

class MonthTimesheetTest : public ::testing::Test {
protected:
    // Each test gets a fresh archive in its own temporary folder, holding the fixture weeks plus
    // two events of ident 5 on one November day, the second of kind kAus, so that idents 5 and 9
    // both have rows.
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(archive_.open(dir_.path(), {}, &error)) << error.toStdString();
        ASSERT_TRUE(StoreFixture(archive_, OrdinaryWeeks(), &error)) << error.toStdString();
        ASSERT_TRUE(archive_.store({Event(5, "2026-11-03 08:00:00", 1, 3 * kHour), Event(5, "2026-11-03 11:00:00", kAus)},
                                   &stored_, &error))
            << error.toStdString();
    }

    QString path(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }

    QTemporaryDir dir_;
    archive::Archive archive_;
    archive::Archive::Stored stored_;
    // Only ident 9 has a name in this map; the cases below read the name from that person's sheet.
    const std::map<std::int32_t, QString> names_{{9, QStringLiteral("Erika Muster")}};
};

TEST_F(MonthTimesheetTest, TheNameEndingChoosesPdfOrWorkbook)
{
    const struct {
        const char* name;
        const char* starts; // the file's first bytes
    } kinds[] = {{"a.pdf", "%PDF"}, {"b.PDF", "%PDF"}, {"c.xlsx", "PK\x03\x04"}, {"d.XlSx", "PK\x03\x04"},
                 {"e.xlsx.pdf", "%PDF"}, {"f.pdf.xlsx", "PK\x03\x04"}};
    for (const auto& k : kinds) {
        QString error;
        ASSERT_TRUE(MonthTimesheet::Write(archive_, names_, kNovember, {}, path(k.name), kToday, &error))
            << k.name << ": " << error.toStdString();
        EXPECT_TRUE(ReadFile(path(k.name)).startsWith(k.starts)) << k.name;
    }
}

TEST_F(MonthTimesheetTest, AnyOtherNameIsRefusedAndNothingWritten)
{
    // Since the name is refused before the archive is touched, an unopened archive must fail in
    // the same way as the open one.
    archive::Archive closed; // never read: the name is refused first
    // Names close to the accepted ones: an accepted ending not at the end, a shorter or longer
    // ending, and a bare "pdf" with no dot.
    for (const char* name : {"a.txt", "a", "a.pdf.txt", "a.xlsx.bak", "a.xls", "a.pdfx", "pdf", "a.csv"}) {
        for (archive::Archive* archive : {&archive_, &closed}) {
            QString error;
            EXPECT_FALSE(MonthTimesheet::Write(*archive, names_, kNovember, {}, path(name), kToday, &error)) << name;
            // The refusal must name both accepted endings.
            EXPECT_TRUE(error.contains(QLatin1String(".pdf")) && error.contains(QLatin1String(".xlsx")))
                << name << ": " << error.toStdString();
            EXPECT_FALSE(QFile::exists(path(name))) << name;
        }
    }
    // A file already there under such a name stays as it was.
    ASSERT_TRUE(WriteFile(path("alt.txt"), "vorher"));
    QString error;
    EXPECT_FALSE(MonthTimesheet::Write(archive_, names_, kNovember, {}, path("alt.txt"), kToday, &error));
    EXPECT_EQ(ReadFile(path("alt.txt")), QByteArray("vorher"));
    // WriteSheets with no sheets at all and a refused name must also leave the file alone.
    EXPECT_FALSE(MonthTimesheet::WriteSheets({}, path("alt.txt"), &error));
    EXPECT_EQ(ReadFile(path("alt.txt")), QByteArray("vorher"));
}

TEST_F(MonthTimesheetTest, ThePersonsAskedForOrEveryoneWithRowsInTheMonth)
{
    const struct {
        std::vector<std::int32_t> asked;
        std::vector<std::int32_t> sheets;
    } cases[] = {{{}, {5, 9}}, {{9}, {9}}, {{9, 5, 9}, {5, 9}}};
    for (const auto& c : cases) {
        std::vector<std::int32_t> written;
        QString name;
        QString error;
        // Write hands the sheets to this callable as its writer; it records each sheet's ident and
        // reports success.
        ASSERT_TRUE(MonthTimesheet::Write(
            archive_, names_, kNovember, c.asked, path("m.pdf"), kToday, &error,
            [&](const std::vector<worktime::MonthSheet>& sheets, const QString&, QString*) {
                for (const worktime::MonthSheet& s : sheets) {
                    written.push_back(s.ident);
                    // Year and month folded into one number; every sheet must belong to the month
                    // of kNovember, not that of kToday.
                    EXPECT_EQ(s.year * 100 + s.month, 202611);
                    if (s.ident == 9)
                        name = s.personName;
                }
                return true;
            }))
            << error.toStdString();
        EXPECT_EQ(written, c.sheets);
        EXPECT_EQ(name, QStringLiteral("Erika Muster"));
    }
}

TEST_F(MonthTimesheetTest, AMonthWithoutRowsOrAFailedWriteIsSaid)
{
    QString error;
    // A month with no rows for anyone is refused with this message, and no file is created.
    EXPECT_FALSE(MonthTimesheet::Write(archive_, names_, QDate(2026, 1, 1), {}, path("jan.pdf"), kToday, &error));
    EXPECT_EQ(error, QStringLiteral("Im 01.2026 hat keine Person Daten; keine Datei geschrieben."));
    EXPECT_FALSE(QFile::exists(path("jan.pdf")));

    // A writer that fails without a reason gets one.
    const auto silent = [](const std::vector<worktime::MonthSheet>&, const QString&, QString*) { return false; };
    // The writer fails and leaves the error string as it is; Write must still report its own
    // reason.
    EXPECT_FALSE(MonthTimesheet::Write(archive_, names_, kNovember, {}, path("nov.pdf"), kToday, &error, silent));
    EXPECT_EQ(error, QStringLiteral("Der Stundenzettel konnte nicht geschrieben werden."));
}

} // namespace
