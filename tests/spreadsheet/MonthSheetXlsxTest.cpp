// The month sheets as a spreadsheet, read back with openpyxl: every cell's value, type and
// number format; the totals as formulas over the days whose stored results are the
// hand-summed figures, and the sum of each duration column in the file equal to its total;
// how it prints; and, where LibreOffice is installed, the sums as a spreadsheet program
// calculates and shows them.
#include "spreadsheet/MonthSheetXlsx.h"

#include "MonthSheets.h"
#include "PayrollMonthScenario.h"
#include "XlsxCells.h"

#include "archive/PersonLabel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using hltest::Hm;
using hltest::XlsxExpect;

XlsxExpect Text(const QString& t) { return {QStringLiteral("text"), t}; }
XlsxExpect Text(const char* t) { return Text(QString::fromUtf8(t)); }
XlsxExpect Duration(std::int64_t s) { return {QStringLiteral("duration"), double(s), QStringLiteral("[h]:mm")}; }
// A difference or a balance: a duration with its sign, "+1:30", "-4:15", that sums.
XlsxExpect Signed(std::int64_t s) { return {QStringLiteral("duration"), double(s), QStringLiteral("+[h]:mm;-[h]:mm;0:00")}; }
XlsxExpect Formula(const char* f, const XlsxExpect& result)
{
    return {QStringLiteral("formula"), QString::fromLatin1(f), result.format, result.type, result.value};
}

// The cells of a sheet's day rows (from row 6), as a reader must find them: weekday as
// text, the date a date, start and end clock times, durations in [h]:mm, the difference a
// signed one; `columns` the letters from Pause to Vermerk.
void AddDays(std::map<QString, XlsxExpect>& cells, const worktime::MonthSheet& m, const QStringList& columns)
{
    static const char* const weekdays[] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
    int row = 6;
    for (const worktime::SheetDay& d : m.days) {
        const auto at = [&](const QString& column) { return column + QString::number(row); };
        cells[at(QStringLiteral("A"))] = Text(weekdays[d.date.dayOfWeek() - 1]);
        cells[at(QStringLiteral("B"))] = {QStringLiteral("datetime"),
                                          d.date.toString(Qt::ISODate) + QStringLiteral("T00:00:00"),
                                          QStringLiteral("dd.mm.yyyy")};
        if (d.firstStart)
            cells[at(QStringLiteral("C"))] = {QStringLiteral("time"), d.firstStart->toString(Qt::ISODate), QStringLiteral("hh:mm")};
        if (d.lastEnd)
            cells[at(QStringLiteral("D"))] = {QStringLiteral("time"), d.lastEnd->toString(Qt::ISODate), QStringLiteral("hh:mm")};
        int c = 0;
        cells[at(columns[c++])] = Duration(d.breakSeconds);
        for (const std::int64_t a : d.activitySeconds)
            cells[at(columns[c++])] = Duration(a);
        cells[at(columns[c++])] = Duration(d.workedSeconds);
        cells[at(columns[c++])] = Duration(d.targetSeconds);
        cells[at(columns[c++])] = Duration(d.creditedSeconds);
        cells[at(columns[c++])] = Signed(d.differenceSeconds);
        ++row;
    }
}

// The spreadsheet adds the values of `columns` as they stand in the file (rows 6 to 35) to
// the totals below them (row 36).
void ExpectColumnsSum(const hltest::XlsxBook& book, const QString& name, std::initializer_list<const char*> columns)
{
    const auto& sheet = book.cells.at(name);
    for (const char* column : columns) {
        SCOPED_TRACE(column);
        double sum = 0;
        for (int row = 6; row <= 35; ++row)
            sum += sheet.at(QString::fromLatin1(column) + QString::number(row)).value.toDouble();
        EXPECT_NEAR(sum, sheet.at(QString::fromLatin1(column) + QStringLiteral("36")).cachedValue.toDouble(), 1e-3);
    }
}

class MonthSheetXlsxTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
};

TEST_F(MonthSheetXlsxTest, EveryCellOfTwoPersonsMonths)
{
    const QString path = dir.filePath(QStringLiteral("november.xlsx"));
    QString error;
    const worktime::MonthSheet erika = hltest::ErikaNovember();
    const worktime::MonthSheet max = hltest::MaxNovember();
    ASSERT_TRUE(spreadsheet::MonthSheetXlsx::Write({erika, max}, path, &error)) << error.toStdString();
    const hltest::XlsxBook book = hltest::ReadXlsx(path);
    ASSERT_TRUE(book.error.isEmpty()) << book.error.toStdString();
    EXPECT_EQ(book.sheets, (QStringList{QStringLiteral("12 Erika Muster"), QStringLiteral("7 Max Beispiel")}));

    // Erika: Pause E, Büro F, Montage G, Ist H, Soll I, Gutschrift J, Differenz K, Vermerk L.
    std::map<QString, XlsxExpect> cells = {
        {"A1", Text("Schreinerei Holzwurm GmbH")},
        {"A2", Text("Stundenzettel November 2026")},
        {"A3", Text("Erika Muster (Ident-Nummer 12)")},
        {"A5", Text("Tag")}, {"B5", Text("Datum")}, {"C5", Text("Beginn")}, {"D5", Text("Ende")},
        {"E5", Text("Pause")}, {"F5", Text("Büro")}, {"G5", Text("Montage")}, {"H5", Text("Ist")},
        {"I5", Text("Soll")}, {"J5", Text("Gutschrift")}, {"K5", Text("Differenz")}, {"L5", Text("Vermerk")},
        {"L10", Text("Urlaub")},
        {"L11", Text("prüfen (1)")},
        {"L23", Text("Feiertag: Buß- und Bettag")},
        {"L25", Text("Krank")},
        {"L29", Text("prüfen (2, 3)")},
        // The month, summed by hand (see the fixture).
        {"A36", Text("Summe")},
        {"E36", Formula("=SUM(E6:E35)", Duration(Hm(8, 15)))},
        {"F36", Formula("=SUM(F6:F35)", Duration(Hm(126, 15)))},
        {"G36", Formula("=SUM(G6:G35)", Duration(Hm(10, 0)))},
        {"H36", Formula("=SUM(H6:H35)", Duration(Hm(136, 15)))},
        {"I36", Formula("=SUM(I6:I35)", Duration(Hm(152, 0)))},
        {"J36", Formula("=SUM(J6:J35)", Duration(Hm(14, 0)))},
        {"K36", Formula("=SUM(K6:K35)", Signed(-Hm(1, 45)))},
        {"A38", Text("Saldo Vormonat")},
        {"K38", Signed(Hm(10, 0))},
        {"A39", Text("Saldo")},
        {"K39", Formula("=K38+K36", Signed(Hm(8, 15)))},
        {"A41", Text("(1) 06.11.2026: Der Tag hat kein „Aus“.")},
        {"A42", Text("(2) 24.11.2026: Mehr als 10 Stunden Arbeit.")},
        {"A43", Text("(3) 24.11.2026: Ruhezeit unter 11 Stunden.")},
        // The lines to sign, two rows below the notes, each side across half the columns.
        {"A46", Text("Datum")}, {"D46", Text("Mitarbeiter")}, {"G46", Text("Datum")}, {"J46", Text("Vorgesetzter")},
    };
    AddDays(cells, erika, QString("E F G H I J K").split(' '));
    hltest::ExpectSheet(book, QStringLiteral("12 Erika Muster"), cells);

    // Max: a key without a name is named by its number. Pause E, F02 F, Ist G, Soll H,
    // Gutschrift I, Differenz J, Vermerk K.
    std::map<QString, XlsxExpect> maxCells = {
        {"A1", Text("Schreinerei Holzwurm GmbH")},
        {"A2", Text("Stundenzettel November 2026")},
        {"A3", Text("Max Beispiel (Ident-Nummer 7)")},
        {"A5", Text("Tag")}, {"B5", Text("Datum")}, {"C5", Text("Beginn")}, {"D5", Text("Ende")},
        {"E5", Text("Pause")}, {"F5", Text("F02")}, {"G5", Text("Ist")}, {"H5", Text("Soll")},
        {"I5", Text("Gutschrift")}, {"J5", Text("Differenz")}, {"K5", Text("Vermerk")},
        {"A36", Text("Summe")},
        {"E36", Formula("=SUM(E6:E35)", Duration(Hm(2, 30)))},
        {"F36", Formula("=SUM(F6:F35)", Duration(Hm(40, 15)))},
        {"G36", Formula("=SUM(G6:G35)", Duration(Hm(40, 15)))},
        {"H36", Formula("=SUM(H6:H35)", Duration(Hm(40, 0)))},
        {"I36", Formula("=SUM(I6:I35)", Duration(0))},
        {"J36", Formula("=SUM(J6:J35)", Signed(Hm(0, 15)))},
        {"A38", Text("Saldo Vormonat")},
        {"J38", Signed(-Hm(2, 30))},
        {"A39", Text("Saldo")},
        {"J39", Formula("=J38+J36", Signed(-Hm(2, 15)))},
        {"A43", Text("Datum")}, {"D43", Text("Mitarbeiter")}, {"F43", Text("Datum")}, {"I43", Text("Vorgesetzter")},
    };
    AddDays(maxCells, max, QString("E F G H I J").split(' '));
    hltest::ExpectSheet(book, QStringLiteral("7 Max Beispiel"), maxCells);

    ExpectColumnsSum(book, QStringLiteral("12 Erika Muster"), {"E", "F", "G", "H", "I", "J"});
}

// Seconds that round: the day cells hold the figures as the timesheet shows them, whole
// minutes, so the file's sums and Saldo are those of what it shows (see the fixture), and a
// line below says so.
TEST_F(MonthSheetXlsxTest, SecondsThatRoundAreSummedAsShown)
{
    const QString path = dir.filePath(QStringLiteral("seconds.xlsx"));
    QString error;
    const worktime::MonthSheet m = hltest::RoundingNovember();
    ASSERT_TRUE(spreadsheet::MonthSheetXlsx::Write({m}, path, &error)) << error.toStdString();
    const hltest::XlsxBook book = hltest::ReadXlsx(path);
    // Pause E, Büro F, Montage G, Ist H, Soll I, Gutschrift J, Differenz K, Vermerk L.
    std::map<QString, XlsxExpect> cells = {
        {"A1", Text("Schreinerei Holzwurm GmbH")},
        {"A2", Text("Stundenzettel November 2026")},
        {"A3", Text("Max Beispiel (Ident-Nummer 7)")},
        {"A5", Text("Tag")}, {"B5", Text("Datum")}, {"C5", Text("Beginn")}, {"D5", Text("Ende")},
        {"E5", Text("Pause")}, {"F5", Text("Büro")}, {"G5", Text("Montage")}, {"H5", Text("Ist")},
        {"I5", Text("Soll")}, {"J5", Text("Gutschrift")}, {"K5", Text("Differenz")}, {"L5", Text("Vermerk")},
    };
    AddDays(cells, m, QString("E F G H I J K").split(' '));
    const struct {
        int row;
        std::int64_t breaks, office, assembly, worked, minutes; // the Differenz in minutes
    } rounded[] = {
        {7, Hm(0, 31), Hm(8, 0), 0, Hm(8, 0), 0},
        {14, Hm(0, 30), Hm(4, 1), Hm(4, 0), Hm(8, 1), 1},
        {21, Hm(0, 30), Hm(8, 0), 0, Hm(8, 0), 0},
        {28, Hm(0, 30), Hm(5, 26), 0, Hm(5, 26), -154},
        {35, Hm(0, 30), Hm(5, 26), 0, Hm(5, 26), -154},
    };
    for (const auto& r : rounded) {
        const QString row = QString::number(r.row);
        cells["E" + row] = Duration(r.breaks);
        cells["F" + row] = Duration(r.office);
        cells["G" + row] = Duration(r.assembly);
        cells["H" + row] = Duration(r.worked);
        cells["K" + row] = Signed(r.minutes * 60);
    }
    const std::map<QString, XlsxExpect> sums = {
        {"A36", Text("Summe")},
        {"E36", Formula("=SUM(E6:E35)", Duration(Hm(2, 31)))},
        {"F36", Formula("=SUM(F6:F35)", Duration(Hm(30, 53)))},
        {"G36", Formula("=SUM(G6:G35)", Duration(Hm(4, 0)))},
        {"H36", Formula("=SUM(H6:H35)", Duration(Hm(34, 53)))},
        {"I36", Formula("=SUM(I6:I35)", Duration(Hm(40, 0)))},
        {"J36", Formula("=SUM(J6:J35)", Duration(0))},
        {"K36", Formula("=SUM(K6:K35)", Signed(-Hm(5, 7)))},
        {"A38", Text("Saldo Vormonat")},
        {"K38", Signed(Hm(1, 0))},
        {"A39", Text("Saldo")},
        {"K39", Formula("=K38+K36", Signed(-Hm(4, 7)))},
        {"A41", Text("Summen der gerundeten Werte")},
        {"A44", Text("Datum")}, {"D44", Text("Mitarbeiter")}, {"G44", Text("Datum")}, {"J44", Text("Vorgesetzter")},
    };
    cells.insert(sums.begin(), sums.end());
    hltest::ExpectSheet(book, QStringLiteral("7 Max Beispiel"), cells);
    ExpectColumnsSum(book, QStringLiteral("7 Max Beispiel"), {"E", "F", "G", "H", "I", "J", "K"});
}

// Printed, each sheet is as the PDF: across A4 and as wide as the page, the column titles
// on every page, the person and the page's number at its foot (a name's "&" doubled, which
// prints as one), the signature lines ruled across half of the columns each.
TEST_F(MonthSheetXlsxTest, PrintsAsTheTimesheetDoes)
{
    const QString path = dir.filePath(QStringLiteral("print.xlsx"));
    worktime::MonthSheet ampersand = hltest::MaxNovember();
    ampersand.personName = QStringLiteral("Max & Moritz");
    ampersand.ident = 8;
    QString error;
    ASSERT_TRUE(spreadsheet::MonthSheetXlsx::Write({hltest::ErikaNovember(), hltest::MaxNovember(), ampersand}, path, &error))
        << error.toStdString();
    const std::map<QString, QJsonObject> sheets = hltest::ReadXlsxPrint(path, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    const struct {
        const char* sheet;
        const char* person;
        const char* ruled;
    } cases[] = {
        {"12 Erika Muster", "Erika Muster (Ident-Nummer 12)", "A46 B46 D46 E46 F46 G46 H46 J46 K46 L46"},
        {"7 Max Beispiel", "Max Beispiel (Ident-Nummer 7)", "A43 B43 D43 E43 F43 G43 I43 J43 K43"},
        {"8 Max & Moritz", "Max && Moritz (Ident-Nummer 8)", "A43 B43 D43 E43 F43 G43 I43 J43 K43"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sheet);
        const auto found = sheets.find(QString::fromUtf8(c.sheet));
        ASSERT_NE(found, sheets.end());
        const QJsonObject& print = found->second;
        EXPECT_EQ(print[QStringLiteral("orientation")].toString(), QStringLiteral("landscape"));
        EXPECT_EQ(print[QStringLiteral("paperSize")].toString(), QStringLiteral("9")); // A4
        EXPECT_TRUE(print[QStringLiteral("fitToPage")].toBool());
        EXPECT_EQ(print[QStringLiteral("fitToWidth")].toString(), QStringLiteral("1"));
        EXPECT_EQ(print[QStringLiteral("fitToHeight")].toString(), QStringLiteral("0")); // as many pages down as needed
        EXPECT_EQ(print[QStringLiteral("titleRows")].toString(), QStringLiteral("$5:$5"));
        EXPECT_EQ(print[QStringLiteral("footerLeft")].toString(),
                  QStringLiteral("Stundenzettel %1, November 2026").arg(QString::fromUtf8(c.person)));
        EXPECT_EQ(print[QStringLiteral("footerRight")].toString(), QStringLiteral("Seite &P von &N"));
        QStringList ruled;
        for (const QJsonValue& v : print[QStringLiteral("ruled")].toArray())
            ruled << v.toString();
        EXPECT_EQ(ruled.join(QLatin1Char(' ')), QString::fromLatin1(c.ruled));
    }
}

// A spreadsheet program's own sums: LibreOffice calculates the formulas anew (the results
// stored by the writer taken out) and shows the differences and balances with their signs.
TEST_F(MonthSheetXlsxTest, ASpreadsheetProgramSumsAndShowsTheSignedFigures)
{
    QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        soffice = QStandardPaths::findExecutable(QStringLiteral("libreoffice"));
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed: the formulas are not calculated anew here";
    const QString path = dir.filePath(QStringLiteral("erika.xlsx"));
    QString error;
    ASSERT_TRUE(spreadsheet::MonthSheetXlsx::Write({hltest::ErikaNovember()}, path, &error)) << error.toStdString();
    QProcess python;
    python.start(QStringLiteral(HL_SYSTEM_PYTHON), {QStringLiteral(HL_RECALC_XLSX), soffice, path});
    ASSERT_TRUE(python.waitForFinished(600000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QJsonArray rows = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
    const auto shown = [&](int row, int column) { return rows[row - 1].toArray()[column].toString(); };
    // Rows as numbered in the sheet; E Pause, H Ist, I Soll, J Gutschrift, K Differenz.
    const struct {
        int row;
        int column;
        const char* text;
    } cells[] = {
        {36, 4, "8:15"}, {36, 7, "136:15"}, {36, 8, "152:00"}, {36, 9, "14:00"}, {36, 10, "-1:45"},
        {38, 10, "+10:00"}, {39, 10, "+8:15"}, {8, 10, "+2:00"}, {9, 10, "-4:00"}, {7, 10, "0:00"},
    };
    for (const auto& c : cells)
        EXPECT_EQ(shown(c.row, c.column), QString::fromLatin1(c.text)) << c.row << ' ' << c.column;
}

} // namespace

// Overtime paid out: a row "Ausgezahlt" between "Saldo Vormonat" and "Saldo", negative, and the
// Saldo's formula adds it, so that the file still adds up as it stands.
TEST_F(MonthSheetXlsxTest, APayoutIsARowTheSaldoAddsUp)
{
    const QString path = dir.filePath(QStringLiteral("payout.xlsx"));
    worktime::MonthSheet erika = hltest::ErikaNovember();
    erika.payoutSeconds = 2 * 3600;
    QString error;
    ASSERT_TRUE(spreadsheet::MonthSheetXlsx::Write({erika}, path, &error)) << error.toStdString();
    const hltest::XlsxBook book = hltest::ReadXlsx(path);
    ASSERT_TRUE(book.error.isEmpty()) << book.error.toStdString();
    hltest::ExpectSheet(book, QStringLiteral("12 Erika Muster"),
                        {{"A38", Text("Saldo Vormonat")},
                         {"K38", Signed(Hm(10, 0))},
                         {"A39", Text("Ausgezahlt")},
                         {"K39", Signed(-Hm(2, 0))},
                         {"A40", Text("Saldo")},
                         {"K40", Formula("=K38+K36+K39", Signed(Hm(6, 15)))},
                         {"A42", Text("(1) 06.11.2026: Der Tag hat kein „Aus“.")},
                         {"A47", Text("Datum")}},
                        true);
}

// Each person's December of four (PayrollMonthScenario, summed by hand), printed as the PDF:
// below the Saldo (and the rounding's note) a row "Lohnarten", then a row for each bucket with a value, in the buckets'
// order, its name and, in the balance's column, its hours as a duration or its days as a
// count; none for an empty bucket.
TEST_F(MonthSheetXlsxTest, EachPersonsHourBucketsStandBelowTheSaldo)
{
    archive::Archive archive;
    QString error;
    ASSERT_TRUE(archive.open(dir.path(), {}, &error)) << error.toStdString();
    ASSERT_TRUE(hltest::MakePayrollMonthScenario(archive, &error)) << error.toStdString();
    std::vector<worktime::MonthSheet> sheets;
    ASSERT_TRUE(hltest::PayrollMonthSheets(archive, &sheets, &error)) << error.toStdString();
    const QString path = dir.filePath(QStringLiteral("dezember.xlsx"));
    ASSERT_TRUE(spreadsheet::MonthSheetXlsx::Write(sheets, path, &error)) << error.toStdString();
    const hltest::XlsxBook book = hltest::ReadXlsx(path);
    ASSERT_TRUE(book.error.isEmpty()) << book.error.toStdString();
    for (const hltest::PayrollMonthPerson& person : hltest::PayrollMonthPersons()) {
        SCOPED_TRACE(person.name);
        const QString name = archive::PersonLabel::SheetName(QString::fromUtf8(person.name), person.ident);
        ASSERT_EQ(book.cells.count(name), 1u) << book.sheets.join(QLatin1Char('|')).toStdString();
        const auto& cells = book.cells.at(name);
        const auto text = [&](const QString& at) {
            const auto cell = cells.find(at);
            return cell != cells.end() && cell->second.type == QLatin1String("text") ? cell->second.value.toString() : QString();
        };
        // The balance's column: Differenz in the header's row; the rows below the Saldo's.
        QString column;
        for (char c = 'A'; c <= 'Z' && column.isEmpty(); ++c)
            if (text(QLatin1Char(c) + QString::number(spreadsheet::MonthSheetXlsx::kHeaderRow + 1)) == QLatin1String("Differenz"))
                column = QLatin1Char(c);
        int saldo = 1;
        while (saldo < 200 && text(QStringLiteral("A%1").arg(saldo)) != QLatin1String("Saldo"))
            ++saldo;
        int row = saldo;
        while (row < 200 && text(QStringLiteral("A%1").arg(row)) != QLatin1String("Lohnarten"))
            ++row;
        ASSERT_LT(row, 200);
        // Below the Saldo, after the rounding's note where the month has one (Paula).
        EXPECT_EQ(row, saldo + (person.ident == 203 ? 4 : 2));
        std::map<QString, XlsxExpect> expected;
        for (const worktime::PayrollBucket bucket : worktime::PayrollBuckets::All())
            for (const hltest::PayrollMonthBucket& b : hltest::PayrollMonthExpected())
                if (b.ident == person.ident && b.bucket == bucket) {
                    ++row;
                    expected[QStringLiteral("A%1").arg(row)] = Text(worktime::PayrollBuckets::Name(bucket));
                    expected[column + QString::number(row)] =
                        worktime::PayrollBuckets::CountsDays(bucket)
                            ? XlsxExpect{QStringLiteral("number"), double(b.shown), QStringLiteral("0")}
                            : Duration(b.shown * 60);
                }
        hltest::ExpectSheet(book, name, expected, true);
        // The row after the last bucket's holds no bucket.
        EXPECT_EQ(text(QStringLiteral("A%1").arg(row + 1)), QString());
    }
}
