// hlctl archive summary --format xlsx: the archive's sums per person as a spreadsheet, read
// back with openpyxl; a spreadsheet only into a file, and a refused file left as it was.
#include "archive/Archive.h"
#include "CommandOutput.h"
#include "FileBytes.h"
#include "tools/HlctlCommand.h"
#include "tools/SheetWriters.h"
#include "XlsxCells.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using hltest::XlsxExpect;

// Each helper describes an expected cell as its type, its value and its number format, as the
// reader reports them.
XlsxExpect Text(const char* t) { return {QStringLiteral("text"), QString::fromUtf8(t)}; }
// The value is in seconds, with the [h]:mm format so that totals over 24 h keep counting hours.
XlsxExpect Duration(double seconds) { return {QStringLiteral("duration"), seconds, QStringLiteral("[h]:mm")}; }
XlsxExpect Formula(const char* f, const XlsxExpect& result)
{
    // A formula cell expects the formula text plus the format, type and cached value of `result`,
    // so the computed value is checked as well.
    return {QStringLiteral("formula"), QString::fromLatin1(f), result.format, result.type, result.value};
}
XlsxExpect Hours(double h) { return {QStringLiteral("number"), h, QStringLiteral("0.00")}; }
XlsxExpect Count(double n) { return {QStringLiteral("number"), n, QStringLiteral("0")}; }
// Dates are read back as ISO date-times at midnight, shown as dd.mm.yyyy.
XlsxExpect Date(const char* iso)
{
    return {QStringLiteral("datetime"), QString::fromLatin1(iso) + QStringLiteral("T00:00:00"), QStringLiteral("dd.mm.yyyy")};
}

// An archive with two idents, only one of them named, so the sheets show both ways of naming a
// person.
class ArchiveSummaryXlsxTest : public ::testing::Test {
protected:
    // Ident 3 ("Anna") 1:30 on F1 on 02.11.2026 and 0:45 on 04.11.; ident 5 without a name
    // 2:00 on F2 on 03.11.
    void SetUp() override
    {
        hlctl::SheetWriters::HandIn(); // in this process, as the program has it from its module
        archive::Archive archive;
        QString error;
        ASSERT_TRUE(archive.open(dir.path(), {}, &error)) << error.toStdString();
        // Fields not set here, such as `day` and `open`, keep their defaults.
        const auto row = [](std::int32_t ident, const char* start, int code, const char* name, int seconds) {
            archive::ArchiveRecord r;
            r.ident = ident;
            r.start = QString::fromLatin1(start);
            r.code = code;
            r.name = QString::fromUtf8(name);
            r.duration = seconds;
            r.readout = QStringLiteral("r.hld");
            return r;
        };
        archive::Archive::Stored stored;
        ASSERT_TRUE(archive.store({row(3, "2026-11-02 08:00:00", 1, "Büro", 5400),
                                   row(3, "2026-11-04 08:00:00", 1, "Büro", 2700),
                                   row(5, "2026-11-03 09:00:00", 2, "Lager", 7200)},
                                  &stored, &error))
            << error.toStdString();
        // Only ident 3 gets a name; ident 5's sheet and heading show the number alone.
        ASSERT_TRUE(archive.setName(3, "Anna", &error)) << error.toStdString();
    }

    CommandResult summary(const QStringList& more)
    {
        return Capture([&](std::FILE* out, std::FILE* err) {
            return hlctl::HlctlCommand::Run(QStringList{"archive", "--archive", dir.path(), "summary"} + more, out, err);
        });
    }

    QTemporaryDir dir;
};

TEST_F(ArchiveSummaryXlsxTest, ASheetPerPersonWithEveryCell)
{
    // No output is expected on stdout; the workbook goes only to this file.
    const QString path = dir.filePath(QStringLiteral("auswertung.xlsx"));
    const CommandResult r = summary({"--format", "xlsx", "--output", path});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    const hltest::XlsxBook book = hltest::ReadXlsx(path);
    ASSERT_TRUE(book.error.isEmpty()) << book.error.toStdString();
    // A sheet name is the ident, followed by the name when one is set.
    EXPECT_EQ(book.sheets, (QStringList{QStringLiteral("3 Anna"), QStringLiteral("5")}));
    // Rows 4 and 5 are the two days with data, and 03.11. has no row on this sheet. D multiplies C
    // by 24: 5400 s gives 1.5, 2700 s gives 0.75, the total of 8100 s gives 2.25 hours. The four
    // state counts are 0 because no state rows were stored.
    hltest::ExpectSheet(book, QStringLiteral("3 Anna"),
                        {
                            {"A1", Text("Anna (Ident-Nummer 3), 02.11.2026 bis 04.11.2026")},
                            {"A3", Text("Zeitraum")}, {"B3", Text("F01 Büro")}, {"C3", Text("Summe")},
                            {"D3", Text("Summe (Stunden)")}, {"E3", Text("U")}, {"F3", Text("Auto-U")},
                            {"G3", Text("Aus")}, {"H3", Text("Ein")},
                            {"A4", Date("2026-11-02")}, {"B4", Duration(5400)},
                            {"C4", Formula("=SUM(B4:B4)", Duration(5400))}, {"D4", Formula("=C4*24", Hours(1.5))},
                            {"E4", Count(0)}, {"F4", Count(0)}, {"G4", Count(0)}, {"H4", Count(0)},
                            {"A5", Date("2026-11-04")}, {"B5", Duration(2700)},
                            {"C5", Formula("=SUM(B5:B5)", Duration(2700))}, {"D5", Formula("=C5*24", Hours(0.75))},
                            {"E5", Count(0)}, {"F5", Count(0)}, {"G5", Count(0)}, {"H5", Count(0)},
                            {"A6", Text("Summe")},
                            {"B6", Formula("=SUM(B4:B5)", Duration(8100))},
                            {"C6", Formula("=SUM(C4:C5)", Duration(8100))},
                            {"D6", Formula("=C6*24", Hours(2.25))},
                            {"E6", Formula("=SUM(E4:E5)", Count(0))}, {"F6", Formula("=SUM(F4:F5)", Count(0))},
                            {"G6", Formula("=SUM(G4:G5)", Count(0))}, {"H6", Formula("=SUM(H4:H5)", Count(0))},
                        });
    // Ident 5's sheet is only spot-checked: heading, key column and total.
    const auto& other = book.cells.at(QStringLiteral("5"));
    EXPECT_EQ(other.at(QStringLiteral("A1")).value.toString(), QStringLiteral("5 (Ident-Nummer 5), 03.11.2026 bis 03.11.2026"));
    EXPECT_EQ(other.at(QStringLiteral("B3")).value.toString(), QStringLiteral("F02 Lager"));
    // With a single period row at row 4, row 5 is the total row, and its C formula must have
    // computed 7200 s.
    EXPECT_NEAR(other.at(QStringLiteral("C5")).cachedValue.toDouble(), 7200, 1e-3);
}

TEST_F(ArchiveSummaryXlsxTest, OnlyIntoAFileAndARefusedFileIsLeft)
{
    struct Case {
        QStringList args;
        const char* message;
    };
    // A folder as the target makes the write itself fail after the arguments have been accepted.
    const QString folder = dir.filePath(QStringLiteral("ordner"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString old = dir.filePath(QStringLiteral("alt.xlsx"));
    // The file is passed as `--output` in refused cases; its bytes must stay as written.
    ASSERT_TRUE(hltest::WriteFile(old, "the previous file\n"));
    // The first three cases are refused for their arguments. The fourth fails on the target, and
    // its message is only checked for the "hlctl: " prefix.
    for (const Case& c : {Case{{"--format", "xlsx"}, "--format xlsx braucht --output DATEI"},
                          Case{{"--output", old}, "--output gilt nur mit --format xlsx"},
                          Case{{"--format", "csv", "--output", old}, "--output gilt nur mit --format xlsx"},
                          Case{{"--format", "xlsx", "--output", folder}, "hlctl: "}}) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CommandResult r = summary(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // Checked after every case, so that no refusal may touch the earlier file or replace the
        // folder.
        EXPECT_EQ(hltest::ReadFile(old), QByteArray("the previous file\n"));
        EXPECT_TRUE(QFileInfo(folder).isDir());
    }
}

// summary --soll as a workbook: a sheet per person with the working-time table laid out by
// its columns' headers (whatever columns it has), each period a row, every figure as the
// table shows it and summing as the spreadsheet reads it; the balance of "Summe" the last
// period's, never a sum. Ident 6 (plan Mo-Fr 8:00 from 01.03.2025) worked 8:15 on Monday
// 03.03.2025 and 7:30 on Tuesday: +0:15 and -0:30, the balance +0:15 and -0:15.
TEST_F(ArchiveSummaryXlsxTest, TheWorkingTimeSummaryAsAWorkbook)
{
    {
        archive::Archive archive;
        QString error;
        ASSERT_TRUE(archive.open(dir.path(), {}, &error)) << error.toStdString();
        // Aggregate in ArchiveRecord's member order, for ident 6, key 1. Monday is 8:15, which is
        // 29700 s.
        archive::ArchiveRecord monday{6, false, 1, QStringLiteral("2025-03-03 08:00:00"), 0, QStringLiteral("Büro"),
                                      8 * 3600 + 15 * 60, QStringLiteral("r6.hld"), false};
        archive::ArchiveRecord tuesday = monday;
        tuesday.start = QStringLiteral("2025-03-04 08:00:00");
        tuesday.duration = 7 * 3600 + 30 * 60;
        archive::Archive::Stored stored;
        ASSERT_TRUE(archive.store({monday, tuesday}, &stored, &error)) << error.toStdString();
    }
    const auto run = [&](const QStringList& args) {
        return Capture([&](std::FILE* out, std::FILE* err) {
            return hlctl::HlctlCommand::Run(QStringList{"archive", "--archive", dir.path()} + args, out, err);
        });
    };
    // The plan must be in place before summary --soll can compute target times.
    ASSERT_EQ(run({"plan", "6", "--from", "01.03.2025", "Mo-Fr=8:00"}).status, 0);
    const QString path = dir.filePath(QStringLiteral("soll.xlsx"));
    const CommandResult r = summary({"--soll", "--ident", "6", "--from", "03.03.2025", "--to", "04.03.2025", "--format",
                                     "xlsx", "--output", path});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    const hltest::XlsxBook book = hltest::ReadXlsx(path);
    ASSERT_TRUE(book.error.isEmpty()) << book.error.toStdString();
    ASSERT_EQ(book.sheets, QStringList{QStringLiteral("6")});
    const auto& cells = book.cells.at(QStringLiteral("6"));
    EXPECT_EQ(cells.at(QStringLiteral("A1")).value.toString(), QStringLiteral("6 (Ident-Nummer 6), 03.03.2025 bis 04.03.2025"));
    EXPECT_EQ(cells.at(QStringLiteral("A3")).value.toString(), QStringLiteral("Zeitraum"));
    // Each column found by its header in row 3.
    const auto at = [&](const char* header, int row) -> const hltest::XlsxRead& {
        for (const auto& [name, cell] : cells)
            if (name.endsWith(QStringLiteral("3")) && name.size() == 2 && cell.value.toString() == QLatin1String(header))
                return cells.at(name.left(1) + QString::number(row));
        // A placeholder is returned with a recorded failure, so that the loop goes on checking the
        // other columns.
        static const hltest::XlsxRead none{QStringLiteral("missing"), {}, {}, {}, {}};
        ADD_FAILURE() << "no column " << header;
        return none;
    };
    // Differenz is Ist minus Soll: 29700 − 28800 = +900 and 27000 − 28800 = −1800. Saldo runs on:
    // +900, then 900 − 1800 = −900. Both carry a signed format with a separate zero form.
    const struct {
        const char* header;
        int row;
        double seconds;
        const char* format;
    } figures[] = {
        {"Ist", 4, 8 * 3600 + 15 * 60, "[h]:mm"}, {"Soll", 4, 8 * 3600, "[h]:mm"}, {"Gutschrift", 4, 0, "[h]:mm"},
        {"Differenz", 4, 15 * 60, "+[h]:mm;-[h]:mm;0:00"}, {"Saldo", 4, 15 * 60, "+[h]:mm;-[h]:mm;0:00"},
        {"Ist", 5, 7 * 3600 + 30 * 60, "[h]:mm"}, {"Soll", 5, 8 * 3600, "[h]:mm"}, {"Gutschrift", 5, 0, "[h]:mm"},
        {"Differenz", 5, -30 * 60, "+[h]:mm;-[h]:mm;0:00"}, {"Saldo", 5, -15 * 60, "+[h]:mm;-[h]:mm;0:00"},
    };
    for (const auto& f : figures) {
        SCOPED_TRACE(std::string(f.header) + " " + std::to_string(f.row));
        const hltest::XlsxRead& cell = at(f.header, f.row);
        EXPECT_EQ(cell.type, QStringLiteral("duration"));
        EXPECT_NEAR(cell.value.toDouble(), f.seconds, 1e-3);
        EXPECT_EQ(cell.format, QString::fromLatin1(f.format));
    }
    EXPECT_EQ(cells.at(QStringLiteral("A4")).type, QStringLiteral("datetime"));
    EXPECT_EQ(cells.at(QStringLiteral("A4")).value.toString(), QStringLiteral("2025-03-03T00:00:00"));
    EXPECT_EQ(cells.at(QStringLiteral("A6")).value.toString(), QStringLiteral("Summe"));
    // The sums as formulas over the periods, the balance where they end.
    const struct {
        const char* header;
        double seconds;
    } sums[] = {{"Ist", 15 * 3600 + 45 * 60}, {"Soll", 16 * 3600}, {"Gutschrift", 0}, {"Differenz", -15 * 60},
                {"Saldo", -15 * 60}};
    // Summing Saldo would give 900 − 900 = 0, whereas the balance must be −900, as in row 5.
    for (const auto& s : sums) {
        SCOPED_TRACE(s.header);
        const hltest::XlsxRead& cell = at(s.header, 6);
        const hltest::XlsxRead& last = at(s.header, 5);
        EXPECT_EQ(cell.type, QStringLiteral("formula"));
        EXPECT_NEAR(cell.cachedValue.toDouble(), s.seconds, 1e-3);
        // The balance formula must point at the last period row, which ends in 5, without SUM.
        if (QLatin1String(s.header) == QLatin1String("Saldo"))
            EXPECT_TRUE(cell.value.toString().endsWith(QStringLiteral("5")) && !cell.value.toString().contains(QStringLiteral("SUM")))
                << cell.value.toString().toStdString();
        else
            EXPECT_TRUE(cell.value.toString().startsWith(QStringLiteral("=SUM("))) << cell.value.toString().toStdString();
        // The total row must show its figures in the same format as the period rows above it.
        EXPECT_EQ(cell.format, last.format);
    }

    // Nobody in the days: the one sheet that says so. A workbook only into a file.
    const QString nobody = dir.filePath(QStringLiteral("niemand.xlsx"));
    // No archive rows fall in January 2020, which must still succeed with status 0 and write a
    // workbook.
    ASSERT_EQ(summary({"--soll", "--from", "01.01.2020", "--to", "31.01.2020", "--format", "xlsx", "--output", nobody}).status, 0);
    const hltest::XlsxBook empty = hltest::ReadXlsx(nobody);
    EXPECT_EQ(empty.sheets, QStringList{QStringLiteral("Auswertung")});
    EXPECT_EQ(empty.cells.at(QStringLiteral("Auswertung")).at(QStringLiteral("A1")).value.toString(),
              QStringLiteral("Keine Arbeitszeit in der Auswahl."));
    // With --soll the same option rules apply as without it, and an unknown format must name every
    // accepted one.
    for (const auto& [args, says] : {std::pair{QStringList{"--soll", "--format", "xlsx"}, "--format xlsx braucht --output DATEI"},
                                     std::pair{QStringList{"--soll", "--output", path}, "--output gilt nur mit --format xlsx"},
                                     std::pair{QStringList{"--soll", "--format", "ods"}, "--format erwartet text, tsv, csv oder xlsx"}}) {
        const CommandResult refused = summary(args);
        EXPECT_EQ(refused.status, 2) << args.join(' ').toStdString();
        EXPECT_NE(refused.err.find(says), std::string::npos) << refused.err;
    }
}

} // namespace
