// The archive window's working time against target time: Ist, Soll, Gutschrift, Differenz
// and Saldo beside the Auswertung for an archive with a weekly plan, a company holiday, a Krank day and
// an opening balance, the same numbers WorktimeEvaluation computes; flagged days marked.
#include "MessageRecorder.h"
#include "ArchiveWindow.h"
#include "ShownTable.h"
#include "WorktimeRows.h"
#include "XlsxCells.h"

#include "archive/Archive.h"
#include "archive/PayrollSettings.h"
#include "archive/WorktimeBook.h"
#include "docview/CommandIds.h"
#include "docview/FileDialog.h"
#include "link/TransferWorker.h"
#include "readout/core/ReadoutTransactions.h"
#include "archivewindow/ArchiveDocument.h"
#include "archivewindow/ArchiveView.h"
#include "archivewindow/TargetTimeDialog.h"
#include "archivewindow/TimesheetDialog.h"
#include "worktime/Hours.h"
#include "worktime/WorktimeEvaluation.h"

#include <QApplication>
#include <QComboBox>
#include <QProcess>
#include <QTimer>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

// Gives gtest a way to print a QStringList, so that a failed comparison of rows shows them as, for
// example, [KW 45/2026 | 25:30 | 32:00] rather than as bytes. This also covers the vectors of rows
// compared below.
inline void PrintTo(const QStringList& texts, std::ostream* os) { *os << '[' << texts.join(" | ").toStdString() << ']'; }

using namespace hlminid;
using namespace records;
using namespace archivewindow;
using worktimetest::Event;
using worktimetest::kAus;
using worktimetest::kBreak;
using worktimetest::kHour;

namespace {

// The one person of the archive. The plan, the Krank day, the opening balance and the name below
// all belong to this ident, and the workbook names the person's sheet "7 Berger, Jan" after it.
constexpr std::int32_t kIdent = 7;

using hltest::XlsxExpect;
// Each helper builds the expected type, value and number format of a workbook cell. Text cells
// carry the UTF-8 text as it is.
XlsxExpect Text(const char* t) { return {QStringLiteral("text"), QString::fromUtf8(t)}; }
XlsxExpect Date(const char* iso)
{
    // A date cell is expected as the ISO day at midnight, shown as dd.mm.yyyy.
    return {QStringLiteral("datetime"), QString::fromLatin1(iso) + QStringLiteral("T00:00:00"), QStringLiteral("dd.mm.yyyy")};
}
// Durations are given in seconds with the format [h]:mm, so sums past a day still read as hours.
// For example, 91800 s reads as 25:30.
XlsxExpect Duration(double seconds) { return {QStringLiteral("duration"), seconds, QStringLiteral("[h]:mm")}; }
// Plain hours with two decimals, as the "Summe (Stunden)" column holds them. For example, 25:30 is
// 25.50.
XlsxExpect Hours(double h) { return {QStringLiteral("number"), h, QStringLiteral("0.00")}; }
XlsxExpect Count(double n) { return {QStringLiteral("number"), n, QStringLiteral("0")}; }
// A formula cell holds the formula text and is expected to evaluate to the format, type and value
// of the given result.
XlsxExpect Formula(const char* f, const XlsxExpect& result)
{
    return {QStringLiteral("formula"), QString::fromLatin1(f), result.format, result.type, result.value};
}

// Week 45 of 2026 of person 7 (Mo-Fr 8:00, from an opening balance of 2:00): Monday 8:30
// worked with a break of 0:30; Tuesday a company holiday; Wednesday Krank; Thursday 11 hours
// with a break of 0:45 (over the legal limit); Friday 6 hours.
const std::vector<archive::ArchiveRecord> kRows = {
    Event(kIdent, "2026-11-02 08:00:00", 1, 4 * kHour),           Event(kIdent, "2026-11-02 12:00:00", kBreak),
    Event(kIdent, "2026-11-02 12:30:00", 1, 4 * kHour + 30 * 60), Event(kIdent, "2026-11-02 17:00:00", kAus),
    Event(kIdent, "2026-11-05 07:00:00", 1, 5 * kHour),           Event(kIdent, "2026-11-05 12:00:00", kBreak),
    Event(kIdent, "2026-11-05 12:45:00", 1, 6 * kHour),           Event(kIdent, "2026-11-05 18:45:00", kAus),
    Event(kIdent, "2026-11-06 08:00:00", 1, 6 * kHour),           Event(kIdent, "2026-11-06 14:00:00", kAus),
};

// Every test starts from the window opened on kRows, with the person's calendar stored in the
// archive by SetUp.
class ArchiveTargetTest : public hltest::ArchiveWindow {
protected:
    void SetUp() override
    {
        // The lambda gets the archive that the window is opened on. An ASSERT failing inside it
        // only leaves the lambda, not SetUp.
        openWindow(kRows, [](archive::Archive& archive) {
            archive::WorktimeBook book(archive);
            const std::int64_t h8 = 8 * kHour;
            QString error;
            // The plan runs from Sunday 01.11.2026. Its seven entries go Monday to Sunday, as the
            // dialog's planMo and planFr fields confirm later: 8:00 for Mo–Fr and nothing on the
            // weekend.
            ASSERT_TRUE(book.setPlan(kIdent, {QDate(2026, 11, 1), {h8, h8, h8, h8, h8, 0, 0}}, &error));
            // Tuesday becomes a company holiday, so it owes no Soll and its Vermerk names the
            // holiday.
            ASSERT_TRUE(book.setCompanyHoliday(QDate(2026, 11, 3), QStringLiteral("Betriebsausflug"), &error));
            // A one-day Krank absence on Wednesday. Its 8:00 of Soll is credited as Gutschrift
            // instead of being owed.
            ASSERT_TRUE(book.setAbsence(kIdent, QDate(2026, 11, 4), QDate(2026, 11, 4), book.Sick(), &error));
            // The Saldo starts from +2:00 on Monday, so Monday's +0:30 gives 2:30.
            ASSERT_TRUE(book.setOpeningBalance(kIdent, {QDate(2026, 11, 2), 2 * kHour}, &error));
            // The name appears in the timesheet text, in the workbook's sheet name and in its
            // title cell.
            ASSERT_TRUE(archive.setName(kIdent, QStringLiteral("Berger, Jan"), &error));
        });
    }

    // The first item of the persons tree is taken as all persons and the second as this person.
    // chooseDays then sets the period and the days.
    void choose(bool all, const char* period, QDate from, QDate to)
    {
        auto* persons = view->findChild<QTreeWidget*>(QStringLiteral("persons"));
        persons->setCurrentItem(persons->topLevelItem(all ? 0 : 1));
        chooseDays(period, from, to);
    }

    // The first column and those from "Ist" on (the working time and, per day, "Vermerk")
    // of each row shown.
    std::vector<QStringList> targetRows() const
    {
        // The result holds the header first, then one list per table row, each with column 0 and
        // every column from "Ist" to the end.
        std::vector<QStringList> rows;
        const int n = table()->columnCount();
        int ist = 0;
        // If no header reads "Ist", ist ends at n and only the first column is collected.
        while (ist < n && table()->horizontalHeaderItem(ist)->text() != QLatin1String("Ist"))
            ++ist;
        for (int r = -1; r < table()->rowCount(); ++r) {
            QStringList row;
            // The step jumps from column 0 straight to ist and then moves on one by one. With Ist
            // in column 3, it visits 0, 3, 4, 5, and so on.
            for (int c = 0; c < n; c = c == 0 ? ist : c + 1)
                row << (r < 0 ? table()->horizontalHeaderItem(c)->text() : table()->item(r, c)->text());
            rows.push_back(row);
        }
        return rows;
    }

};

TEST_F(ArchiveTargetTest, SollColumnsAreSummedByHandAndEqualTheEvaluation)
{
    struct Case {
        bool all;
        const char* period;
        std::vector<QStringList> expected;
    };
    // Ist is the time worked; the Krank day's 8:00 is Gutschrift; the company holiday owes
    // nothing. Per day, "Vermerk" says why. Among all persons the same rows and a "Summe"
    // of all, so that they add up.
    const QStringList week{"KW 45/2026", "25:30", "32:00", "8:00", "1:30", "3:30"};
    // With one period, the Summe row repeats the week's figures.
    const QStringList weekSum = QStringList{"Summe"} + week.mid(1);
    // The Saldo runs day by day: 2:00 + 0:30 = 2:30, unchanged through Tuesday and Wednesday, then
    // + 3:00 = 5:30 on Thursday and − 2:00 = 3:30 on Friday.
    const std::vector<QStringList> days = {
        {"Zeitraum", "Ist", "Soll", "Gutschrift", "Differenz", "Saldo", "Vermerk"},
        {"02.11.2026", "8:30", "8:00", "0:00", "0:30", "2:30", ""},
        {"03.11.2026", "0:00", "0:00", "0:00", "0:00", "2:30", "Betriebsferien: Betriebsausflug"},
        {"04.11.2026", "0:00", "8:00", "8:00", "0:00", "2:30", "Krank"},
        {"05.11.2026", "11:00", "8:00", "0:00", "3:00", "5:30", ""},
        {"06.11.2026", "6:00", "8:00", "0:00", "-2:00", "3:30", ""},
        weekSum + QStringList{""},
    };
    // Among all persons, the person's Summe is followed by a Summe of everyone. With one person,
    // the two rows are equal.
    std::vector<QStringList> allDays = days;
    allDays.push_back(days.back());
    // Weekly rows have no Vermerk column, because the per-day notes appear only in the table by
    // day.
    const QStringList header{"Zeitraum", "Ist", "Soll", "Gutschrift", "Differenz", "Saldo"};
    const Case cases[] = {
        {false, "Woche", {header, week, weekSum}},
        {false, "Tag", days}, // the holiday and the Krank day without a row of the Auswertung
        {true, "Woche", {header, week, weekSum, weekSum}},
        {true, "Tag", allDays},
    };
    for (const Case& c : cases) {
        // Each case picks the person or all persons and the period over Monday to Sunday of week
        // 45.
        choose(c.all, c.period, QDate(2026, 11, 2), QDate(2026, 11, 8));
        EXPECT_EQ(targetRows(), c.expected) << c.period << (c.all ? " all" : " one");
    }

    // The week's row is what WorktimeEvaluation says for the same days.
    archive::Archive archive;
    worktime::TargetCalendar calendar;
    QString error;
    ASSERT_TRUE(archive.open(folder, {}, &error) && calendar.load(archive, &error)) << error.toStdString();
    std::vector<worktime::TargetPeriod> periods;
    // Asking by weeks over exactly the seven days must give a single period.
    ASSERT_TRUE(worktime::WorktimeEvaluation(archive, calendar)
                    .periods(kIdent, QDate(2026, 11, 2), QDate(2026, 11, 8), SummaryPeriod::Week, &periods, &error));
    ASSERT_EQ(periods.size(), 1u);
    const worktime::TargetPeriod& p = periods.front();
    choose(false, "Woche", QDate(2026, 11, 2), QDate(2026, 11, 8));
    // Row 1 is the first row after the header. Its figures from column 1 on must be the
    // evaluation's seconds as Hours::Text formats them.
    EXPECT_EQ(targetRows()[1].mid(1),
              (QStringList{worktime::Hours::Text(p.workedSeconds), worktime::Hours::Text(p.targetSeconds),
                           worktime::Hours::Text(p.creditedSeconds), worktime::Hours::Text(p.differenceSeconds),
                           worktime::Hours::Text(p.balanceSeconds)}));
}

// On Friday 06.11. two weeks owe only up to today: the second week owes nothing yet and
// gets no row, the sums and the Saldo are those of the first.
TEST_F(ArchiveTargetTest, SollCountsOnlyUpToToday)
{
    // With today fixed to Friday 06.11, that Friday still counts: the Saldo of 3:30 includes its
    // −2:00.
    view->setToday([] { return QDate(2026, 11, 6); });
    // The range covers weeks 45 and 46. Week 46 lies wholly after today and gets no row, so its
    // Soll of 40:00 never enters the sums.
    choose(false, "Woche", QDate(2026, 11, 2), QDate(2026, 11, 15));
    EXPECT_EQ(targetRows(), (std::vector<QStringList>{{"Zeitraum", "Ist", "Soll", "Gutschrift", "Differenz", "Saldo"},
                                                      {"KW 45/2026", "25:30", "32:00", "8:00", "1:30", "3:30"},
                                                      {"Summe", "25:30", "32:00", "8:00", "1:30", "3:30"}}));
}

// The rounding cases in the window for October and November 2026 from an opening balance
// of +0:30, per Tag, Woche and Monat: the target columns add up as they read, and the table
// says that its sums are those of rounded figures. A period's Ist is the Auswertung's Summe
// beside it, per day, week and month.
TEST(ArchiveTargetRoundingTest, ShownFiguresAddUp)
{
    for (const worktimetest::RoundingCase& c : worktimetest::RoundingCases()) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh folder, so no stored rows or plans carry over between cases.
        QTemporaryDir dir;
        QString error;
        {
            archive::Archive archive;
            archive::Archive::Stored stored;
            archive::WorktimeBook book(archive);
            // Person 9 gets the case's rows, the plan from FlagPlan and +0:30 on 01.10.2026. Any
            // failure reports the error text.
            ASSERT_TRUE(archive.open(dir.path(), {}, &error) && archive.store(worktimetest::RoundingRows(c), &stored, &error) &&
                        book.setPlan(9, worktimetest::FlagPlan(), &error) &&
                        book.setOpeningBalance(9, {QDate(2026, 10, 1), 30 * 60}, &error))
                << error.toStdString();
        }
        ArchiveDocument doc;
        ArchiveLocation location;
        location.folder = dir.path();
        ASSERT_TRUE(doc.open(location, &error)) << error.toStdString();
        // A case has seconds when any day's figure is not a whole number of minutes. Only then is
        // a rounding note expected.
        const bool seconds = std::any_of(c.days.begin(), c.days.end(), [](const auto& d) { return d.second % 60 != 0; });
        for (const SummaryPeriod period : {SummaryPeriod::Day, SummaryPeriod::Week, SummaryPeriod::Month}) {
            SCOPED_TRACE(PeriodName(period).toStdString());
            // The same person and days are chosen once per period: by day, by week and by month.
            doc.setSelection({9, period, QDate(2026, 10, 1), QDate(2026, 11, 30)});
            ArchiveEvaluation evaluation;
            ASSERT_TRUE(doc.evaluate(&evaluation, &error)) << error.toStdString();
            std::vector<hltest::ShownLine> lines;
            // Both column indexes are looked up in the header row, so the checks do not depend on
            // where the columns sit.
            const qsizetype sum = evaluation.cells.front().indexOf(QStringLiteral("Summe"));
            const qsizetype ist = evaluation.cells.front().indexOf(QStringLiteral("Ist"));
            for (std::size_t r = 1; r < evaluation.cells.size(); ++r) {
                const QStringList& row = evaluation.cells[r];
                // Each row is kept as its label plus kShownFigures cells from Ist on, which are
                // the figures ExpectAddsUp checks.
                lines.push_back(hltest::ShownLineOf(row.front(), row.mid(ist, hltest::kShownFigures)));
                // A row with an empty Summe cell has no Auswertung to compare, so only rows with
                // one are checked.
                if (!row[sum].isEmpty()) {
                    EXPECT_EQ(row[sum], row[ist]) << row.front().toStdString();
                }
            }
            hltest::ExpectAddsUp(lines, 30);
            // The table carries a rounding note exactly when some figure had seconds that the
            // shown minutes leave out.
            EXPECT_EQ(evaluation.roundingNote.isEmpty(), !seconds);
        }
    }
}

TEST_F(ArchiveTargetTest, FlaggedDayIsMarkedWithItsReason)
{
    archive::Archive archive;
    worktime::TargetCalendar calendar;
    QString error;
    ASSERT_TRUE(archive.open(folder, {}, &error) && calendar.load(archive, &error)) << error.toStdString();
    std::vector<worktime::FlaggedDay> flagged;
    archive::ArchiveFilter filter;
    filter.from = QDate(2026, 11, 2);
    filter.to = QDate(2026, 11, 8);
    // The evaluation's own check over the week must flag one day: Thursday 05.11, with 11 hours
    // worked.
    ASSERT_TRUE(worktime::WorktimeEvaluation(archive, calendar).check(filter, &flagged, &error));
    ASSERT_EQ(flagged.size(), 1u);
    ASSERT_EQ(flagged.front().date, QDate(2026, 11, 5));

    struct Case {
        const char* period;
        QString flaggedRow; // the first cell of the one row marked
    };
    // The same day is marked on its own row by day, on the week's row and on the month's row.
    const Case cases[] = {{"Tag", "05.11.2026"}, {"Woche", "KW 45/2026"}, {"Monat", "11.2026"}};
    for (const Case& c : cases) {
        choose(false, c.period, QDate(2026, 11, 2), QDate(2026, 11, 8));
        for (int r = 0; r < table()->rowCount(); ++r) {
            const QTableWidgetItem* first = table()->item(r, 0);
            // A row counts as marked when its first cell has an icon.
            const bool marked = !first->icon().isNull();
            EXPECT_EQ(marked, first->text() == c.flaggedRow) << c.period << " row " << first->text().toStdString();
            if (marked) {
                // The marked row's tooltip gives the date and the reason the evaluation reported.
                EXPECT_EQ(first->toolTip(), QStringLiteral("05.11.2026: ") + flagged.front().reason);
            } else if (first->text() != QLatin1String("Summe")) {
                EXPECT_EQ(first->toolTip(), QString());
            }
        }
        // On paper too: the row marked, its reason under the table.
        const auto [cells, note] = ArchiveView::PrintedTable(view->evaluation());
        QStringList marked;
        for (const QStringList& row : cells)
            if (row.front().endsWith(QStringLiteral(" !")))
                marked << row.front();
        EXPECT_EQ(marked, QStringList{c.flaggedRow + QStringLiteral(" !")}) << c.period;
        EXPECT_TRUE(note.endsWith(QStringLiteral("! %1: 05.11.2026: %2").arg(c.flaggedRow, flagged.front().reason)))
            << note.toStdString();
    }
}

TEST_F(ArchiveTargetTest, TimesheetOfTheChosenMonthFromTheWindow)
{
    // On 09.12 the dialog offers November, the month before today.
    view->setToday([] { return QDate(2026, 12, 9); });
    const QString pdf = dir.filePath(QStringLiteral("zettel.pdf"));
    QDate shownMonth;
    run(ArchiveView::ID_STUNDENZETTEL, pdf, [&](QDialog* dialog) {
        ASSERT_NE(qobject_cast<TimesheetDialog*>(dialog), nullptr);
        shownMonth = dialog->findChild<QDateEdit*>(QStringLiteral("month"))->date();
        auto* person = dialog->findChild<QComboBox*>(QStringLiteral("person"));
        // The person is picked by the ident stored as the item's data, not by its position in the
        // list.
        person->setCurrentIndex(person->findData(kIdent));
        dialog->accept();
    });
    EXPECT_EQ(shownMonth, QDate(2026, 11, 1)); // the last month
    QProcess extract;
    // The PDF is turned into text with its layout kept, so the name and the page footer can be
    // searched for.
    extract.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // Without pdftotext the wait fails, and the message names the package that provides it.
    ASSERT_TRUE(extract.waitForFinished(60000)) << "pdftotext (poppler-utils) is needed";
    const QString text = QString::fromUtf8(extract.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("Berger, Jan"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Seite 1 von"))) << text.toStdString();

    // The same month as a workbook: the person's worksheet, read back by openpyxl.
    const QString xlsx = dir.filePath(QStringLiteral("zettel.xlsx"));
    // The second run accepts the dialog as it opens, and the workbook written holds only the
    // person's sheet.
    run(ArchiveView::ID_STUNDENZETTEL, xlsx, [](QDialog* dialog) { dialog->accept(); });
    const hltest::XlsxBook book = hltest::ReadXlsx(xlsx);
    ASSERT_TRUE(book.error.isEmpty()) << book.error.toStdString();
    EXPECT_EQ(book.sheets, QStringList{QStringLiteral("7 Berger, Jan")});
}

TEST_F(ArchiveTargetTest, HlctlWritesTheWindowsWorkbookAndBothRefuseOtherNames)
{
    // hlctl counts up to the real today; so does the window here.
    view->setToday([] { return QDate::currentDate(); });
    const auto choosePerson = [](QDialog* dialog) {
        dialog->findChild<QDateEdit*>(QStringLiteral("month"))->setDate(QDate(2026, 11, 1));
        auto* person = dialog->findChild<QComboBox*>(QStringLiteral("person"));
        person->setCurrentIndex(person->findData(kIdent));
        dialog->accept();
    };
    const auto hlctl = [&](const QString& path) {
        QProcess process;
        // HL_HLCTL names the command-line program. It writes the same month for the same ident to
        // the given path.
        process.start(QStringLiteral(HL_HLCTL), {"archive", "--archive", folder, "timesheet", "--month", "11.2026",
                                                 "--ident", QString::number(kIdent), path});
        EXPECT_TRUE(process.waitForFinished(60000));
        // The exit code and the error text are returned together, so both the success case and the
        // refusal can be checked.
        return std::pair{process.exitCode(), QString::fromUtf8(process.readAllStandardError())};
    };

    const QString fromWindow = dir.filePath(QStringLiteral("fenster.xlsx"));
    const QString fromHlctl = dir.filePath(QStringLiteral("hlctl.xlsx"));
    run(ArchiveView::ID_STUNDENZETTEL, fromWindow, choosePerson);
    const auto [status, err] = hlctl(fromHlctl);
    // The error output is shown if hlctl fails on the .xlsx path.
    ASSERT_EQ(status, 0) << err.toStdString();
    const hltest::XlsxBook window = hltest::ReadXlsx(fromWindow);
    EXPECT_EQ(window.sheets, QStringList{QStringLiteral("7 Berger, Jan")});
    // The workbook written from the window and the one written by hlctl must hold the same cells.
    hltest::ExpectSameCells(hltest::ReadXlsx(fromHlctl), window);

    // Neither writes a file whose name is neither .pdf nor .xlsx; both say so.
    const QString text = dir.filePath(QStringLiteral("zettel.txt"));
    MessageRecorder messages;
    // A .txt path must produce exactly one message box, which names both allowed endings.
    run(ArchiveView::ID_STUNDENZETTEL, text, choosePerson);
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_TRUE(messages.texts[0].contains(QLatin1String(".pdf")) && messages.texts[0].contains(QLatin1String(".xlsx")))
        << messages.texts[0].toStdString();
    const auto [refused, why] = hlctl(text);
    // hlctl refuses the same name with exit code 2 and names both endings on its error output.
    EXPECT_EQ(refused, 2);
    EXPECT_TRUE(why.contains(QLatin1String(".pdf")) && why.contains(QLatin1String(".xlsx"))) << why.toStdString();
    EXPECT_FALSE(QFile::exists(text));
}

TEST_F(ArchiveTargetTest, TableSavedAsWorkbookReadsBackWithRealDurations)
{
    choose(false, "Woche", QDate(2026, 11, 2), QDate(2026, 11, 8));
    const QString path = dir.filePath(QStringLiteral("tabelle.xlsx"));
    // Saving as .xlsx writes the weekly table. Its B4 is 91800 s (25:30), and D4 = C4*24 turns
    // that day fraction into 25.5 hours. U counts the 2 breaks (Monday and Thursday), and Aus
    // counts the 3 ends of work.
    run(docview::ID_FILE_SAVE_AS, path);
    // 8:30 + 11:00 + 6:00 = 25:30 of key 1, three times "Aus"; the sheet named as hlctl
    // names it, ident first.
    hltest::ExpectSheet(hltest::ReadXlsx(path), QStringLiteral("7 Berger, Jan"),
                        {
                            {"A1", Text("Berger, Jan (Ident-Nummer 7), 02.11.2026 bis 08.11.2026")},
                            {"A3", Text("Woche ab")}, {"B3", Text("F01 Taste 1")}, {"C3", Text("Summe")},
                            {"D3", Text("Summe (Stunden)")}, {"E3", Text("U")}, {"F3", Text("Auto-U")},
                            {"G3", Text("Aus")}, {"H3", Text("Ein")},
                            {"A4", Date("2026-11-02")}, {"B4", Duration(91800)},
                            {"C4", Formula("=SUM(B4:B4)", Duration(91800))}, {"D4", Formula("=C4*24", Hours(25.5))},
                            {"E4", Count(2)}, {"F4", Count(0)}, {"G4", Count(3)}, {"H4", Count(0)},
                            {"A5", Text("Summe")},
                            {"B5", Formula("=SUM(B4:B4)", Duration(91800))},
                            {"C5", Formula("=SUM(C4:C4)", Duration(91800))},
                            {"D5", Formula("=C5*24", Hours(25.5))},
                            {"E5", Formula("=SUM(E4:E4)", Count(2))},
                            {"F5", Formula("=SUM(F4:F4)", Count(0))},
                            {"G5", Formula("=SUM(G4:G4)", Count(3))},
                            {"H5", Formula("=SUM(H4:H4)", Count(0))},
                        });
}

// "Sollzeit…": a new plan from Monday with Friday 6:00, an opening balance, the Bundesland,
// the office and a second company holiday, stored in the archive and shown at once.
TEST_F(ArchiveTargetTest, SollzeitDialogStoresPlanBalanceAndSettings)
{
    choose(false, "Woche", QDate(2026, 11, 2), QDate(2026, 11, 8));
    // The lambda fills every page of the dialog. Only Monday's text changes between the runs,
    // which lets the first run put in an invalid time.
    const auto fill = [](QDialog* dialog, const char* monday) {
        ASSERT_NE(qobject_cast<TargetTimeDialog*>(dialog), nullptr);
        const auto edit = [dialog](const char* name) { return dialog->findChild<QLineEdit*>(QLatin1String(name)); };
        EXPECT_EQ(edit("planMo")->text(), "8:00"); // the stored plan shown
        // The new plan starts on Monday 02.11, so it is stored beside the plan from 01.11 rather
        // than replacing it.
        dialog->findChild<QDateEdit*>(QStringLiteral("planFrom"))->setDate(QDate(2026, 11, 2));
        edit("planMo")->setText(QString::fromLatin1(monday));
        edit("planFr")->setText(QStringLiteral("6:00"));
        edit("balance")->setText(QStringLiteral("-1:00"));
        dialog->findChild<QDateEdit*>(QStringLiteral("balanceDay"))->setDate(QDate(2026, 11, 2));
        auto* land = dialog->findChild<QComboBox*>(QStringLiteral("land"));
        land->setCurrentIndex(land->findData(QStringLiteral("BY")));
        edit("office")->setText(QStringLiteral("Büro Nord"));
        dialog->findChild<QDateEdit*>(QStringLiteral("holidayDay"))->setDate(QDate(2026, 11, 6));
        edit("holidayName")->setText(QStringLiteral("Brückentag"));
        // The holiday has to be added to the list before OK, or it is not stored.
        dialog->findChild<QPushButton*>(QStringLiteral("addHoliday"))->click();
        dialog->findChild<QPushButton*>(QStringLiteral("ok"))->click();
    };
    archive::Archive archive;
    QString error;
    ASSERT_TRUE(archive.open(folder, {}, &error)) << error.toStdString();
    archive::WorktimeBook book(archive);
    std::map<std::int32_t, std::vector<archive::WeekPlan>> plans;

    // A time that is none is refused: the dialog stays open, nothing is stored.
    {
        MessageRecorder boxes;
        run(ArchiveView::ID_SOLLZEIT, {}, [&](QDialog* dialog) {
            // "8h" is not a time. OK shows a box quoting it, and the dialog stays visible until it
            // is rejected here.
            fill(dialog, "8h");
            EXPECT_TRUE(dialog->isVisible());
            dialog->reject();
        });
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_TRUE(boxes.texts.front().contains(QStringLiteral("\"8h\""))) << boxes.texts.front().toStdString();
        ASSERT_TRUE(book.plans(&plans, &error));
        // After the refusal, only the plan from SetUp is stored.
        EXPECT_EQ(plans[kIdent].size(), 1u);
    }

    run(ArchiveView::ID_SOLLZEIT, {}, [&](QDialog* dialog) { fill(dialog, "8:00"); });
    const std::int64_t h8 = 8 * kHour, h6 = 6 * kHour;
    ASSERT_TRUE(book.plans(&plans, &error));
    // Both plans are kept. The newer one, from Monday, gives Friday 6:00.
    EXPECT_EQ(plans[kIdent], (std::vector<archive::WeekPlan>{{QDate(2026, 11, 1), {h8, h8, h8, h8, h8, 0, 0}},
                                                             {QDate(2026, 11, 2), {h8, h8, h8, h8, h6, 0, 0}}}));
    std::map<std::int32_t, archive::OpeningBalance> balances;
    ASSERT_TRUE(book.openingBalances(&balances, &error));
    EXPECT_EQ(balances[kIdent].day, QDate(2026, 11, 2));
    // The balance text -1:00 is stored as minus one hour in seconds.
    EXPECT_EQ(balances[kIdent].seconds, -kHour);
    QString land, office;
    ASSERT_TRUE(book.setting(QStringLiteral("land"), &land, &error) && book.setting(QStringLiteral("office"), &office, &error));
    EXPECT_EQ(land, "BY");
    EXPECT_EQ(office, "Büro Nord");
    std::map<QDate, QString> holidays;
    ASSERT_TRUE(book.companyHolidays(&holidays, &error));
    // The new week reads Ist 25:30, Gutschrift 8:00 and Soll 24:00. That gives Differenz 25:30 +
    // 8:00 − 24:00 = 9:30 and Saldo −1:00 + 9:30 = 8:30.
    EXPECT_EQ(holidays, (std::map<QDate, QString>{{QDate(2026, 11, 3), QStringLiteral("Betriebsausflug")},
                                                  {QDate(2026, 11, 6), QStringLiteral("Brückentag")}}));
    // Soll 8 + 0 + 8 + 8 + 0 (now a holiday); Ist and the Krank day's Gutschrift unchanged;
    // Saldo from -1:00.
    EXPECT_EQ(targetRows()[1], (QStringList{"KW 45/2026", "25:30", "24:00", "8:00", "9:30", "8:30"}));
}

// The window's "Sollzeit…" has the page "Lohnabrechnung": the office's numbers and a wage
// type stored by OK, with the person's personnel number from the page "Person".
TEST_F(ArchiveTargetTest, SollzeitDialogStoresPayrollNumbers)
{
    run(ArchiveView::ID_SOLLZEIT, {}, [&](QDialog* dialog) {
        const auto edit = [dialog](const char* name) { return dialog->findChild<QLineEdit*>(QLatin1String(name)); };
        auto* pages = dialog->findChild<QTabWidget*>(QStringLiteral("pages"));
        auto* page = dialog->findChild<QWidget*>(QStringLiteral("payrollPage"));
        // If the page or its fields are missing, the test fails and the dialog is rejected, so
        // that run does not wait on a dialog that is still open.
        if (!pages || !page || !edit("adviser") || !edit("wageType_sunday")) {
            ADD_FAILURE() << "no page Lohnabrechnung";
            dialog->reject();
            return;
        }
        EXPECT_EQ(pages->tabText(pages->indexOf(page)), QStringLiteral("Lohnabrechnung"));
        // The personnel number is on the page "Person". It is stored by the same OK as the payroll
        // page's fields.
        edit("personnelNumber")->setText(QStringLiteral("77"));
        edit("adviser")->setText(QStringLiteral("98765"));
        edit("client")->setText(QStringLiteral("321"));
        edit("wageType_sunday")->setText(QStringLiteral("1300"));
        dialog->findChild<QPushButton*>(QStringLiteral("ok"))->click();
    });
    archive::Archive archive;
    QString error;
    ASSERT_TRUE(archive.open(folder, {}, &error)) << error.toStdString();
    archive::PayrollSettings payroll(archive);
    std::map<std::int32_t, archive::PayrollPerson> persons;
    archive::PayrollOffice office;
    std::map<QString, QString> types;
    ASSERT_TRUE(payroll.persons(&persons, &error) && payroll.office(&office, &error) && payroll.wageTypes(&types, &error))
        << error.toStdString();
    // Only the personnel number was typed, so the person's second field is stored empty.
    EXPECT_EQ(persons, (std::map<std::int32_t, archive::PayrollPerson>{{kIdent, {QStringLiteral("77"), QString()}}}));
    EXPECT_EQ(office, (archive::PayrollOffice{QStringLiteral("98765"), QStringLiteral("321")}));
    // Of the wage types, only the one that was filled in is stored.
    EXPECT_EQ(types, (std::map<QString, QString>{{QStringLiteral("sunday"), QStringLiteral("1300")}}));
}

// The context menu's absences on the selected days of a person's table by day. Marked on
// days with work, an absence credits only what of the Soll the day's Ist leaves (Friday's
// 6:00 of 8:00: 2:00), and Urlaub on such a day is flagged.
TEST_F(ArchiveTargetTest, AbsenceMarkedOnSelectedDays)
{
    choose(false, "Tag", QDate(2026, 11, 2), QDate(2026, 11, 8));
    archive::Archive archive;
    QString error;
    ASSERT_TRUE(archive.open(folder, {}, &error)) << error.toStdString();
    archive::WorktimeBook book(archive);
    struct Case {
        QString kind;
        std::map<std::pair<std::int32_t, QDate>, QString> expected;
        QStringList friday;   // the row shown
        bool mondayFlagged;   // 8:30 worked
    };
    const std::pair<std::int32_t, QDate> monday{kIdent, QDate(2026, 11, 2)}, friday{kIdent, QDate(2026, 11, 6)},
        sick{kIdent, QDate(2026, 11, 4)};
    // Friday's credit is 8:00 − 6:00 = 2:00, so its Differenz is 6:00 + 2:00 − 8:00 = 0:00. Its
    // Saldo is 2:00 + 0:30 + 3:00 = 5:30. An empty kind clears the selected days and leaves
    // Wednesday's Krank in place.
    const Case cases[] = {
        {QStringLiteral("Urlaub"),
         {{monday, "Urlaub"}, {sick, "Krank"}, {friday, "Urlaub"}},
         {"06.11.2026", "6:00", "8:00", "2:00", "0:00", "5:30", "Urlaub"},
         true},
        {QStringLiteral("Krank"),
         {{monday, "Krank"}, {sick, "Krank"}, {friday, "Krank"}},
         {"06.11.2026", "6:00", "8:00", "2:00", "0:00", "5:30", "Krank"},
         false},
        {QString(), {{sick, "Krank"}}, {"06.11.2026", "6:00", "8:00", "0:00", "-2:00", "3:30", ""}, false},
    };
    for (const Case& c : cases) {
        // The selection is rebuilt for each case: whole rows, chosen by the dates in their first
        // cell.
        table()->clearSelection();
        for (int r = 0; r < table()->rowCount(); ++r)
            if (table()->item(r, 0)->text() == "02.11.2026" || table()->item(r, 0)->text() == "06.11.2026")
                table()->selectionModel()->select(table()->model()->index(r, 0),
                                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // The kind is applied to every selected row and written to the archive, which the absences
        // are read back from.
        view->markAbsence(c.kind);
        std::map<std::pair<std::int32_t, QDate>, QString> days;
        ASSERT_TRUE(book.absences(kIdent, &days, &error));
        EXPECT_EQ(days, c.expected) << c.kind.toStdString();
        const std::vector<QStringList> rows = targetRows();
        const auto shown = [&](const char* day) {
            return std::find_if(rows.begin(), rows.end(), [&](const QStringList& r) { return r.front() == day; });
        };
        ASSERT_NE(shown("06.11.2026"), rows.end());
        EXPECT_EQ(*shown("06.11.2026"), c.friday) << c.kind.toStdString();
        // targetRows starts with the header, so the table's row is the list index minus one.
        const auto mondayRow = static_cast<int>(shown("02.11.2026") - rows.begin()) - 1; // the header first
        const QTableWidgetItem* first = table()->item(mondayRow, 0);
        // Only Urlaub on Monday, with its 8:30 worked, is expected to add the flag to the tooltip.
        // Krank on the same day does not.
        EXPECT_EQ(first->toolTip().contains(QStringLiteral("02.11.2026: Urlaub an einem Tag mit 8:30 Std. Arbeitszeit")),
                  c.mondayFlagged)
            << first->toolTip().toStdString();
    }
}

} // namespace
