// The "Auswertung" as a spreadsheet, read back with openpyxl: periods as real dates, key
// times as durations from the exact seconds (not the rounded texts), the period's sum as a
// duration and in decimal hours, state counts as numbers; the "Summe" row as formulas whose
// stored results are the hand-summed totals.
#include "spreadsheet/SummaryXlsx.h"

#include "reports/SummaryTable.h"

#include "records/DataImage.h"
#include "XlsxCells.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using hltest::XlsxExpect;
using records::DataImage;
using records::DayAmount;
using records::SummaryPeriod;

// A text cell expectation: openpyxl type "text" with the UTF-8 value, and no number format.
XlsxExpect Text(const char* t) { return {QStringLiteral("text"), QString::fromUtf8(t)}; }
// A date cell expectation: openpyxl reads a date as a datetime at midnight, so the ISO day gets
// "T00:00:00" appended. The format defaults to the day format; the month case passes "mm.yyyy".
XlsxExpect Date(const char* iso, const char* format = "dd.mm.yyyy")
{
    return {QStringLiteral("datetime"), QString::fromLatin1(iso) + QStringLiteral("T00:00:00"), QString::fromLatin1(format)};
}
// Durations are compared in seconds. The "[h]:mm" format keeps counting hours past 24, so a total
// of 63330 s reads 17:35 rather than wrapping round.
XlsxExpect Duration(double seconds) { return {QStringLiteral("duration"), seconds, QStringLiteral("[h]:mm")}; }
// Decimal hours get two places; the stored value is compared as given, e.g. 9.5 for 34200 s.
XlsxExpect Hours(double h) { return {QStringLiteral("number"), h, QStringLiteral("0.00")}; }
// State counts are whole numbers with the "0" format.
XlsxExpect Count(double n) { return {QStringLiteral("number"), n, QStringLiteral("0")}; }
// A formula cell is checked twice over: its formula text, and the stored result whose format, type
// and value come from the given expectation. A formula without a cached result would fail the
// check.
XlsxExpect Formula(const char* f, const XlsxExpect& result)
{
    return {QStringLiteral("formula"), QString::fromLatin1(f), result.format, result.type, result.value};
}

// Three days of two keys and the states, F03 once 20 min 30 s (0:21 as text; exact here).
std::vector<DayAmount> Amounts()
{
    const QDate nov2(2026, 11, 2);
    // Each entry is day, key or state, and seconds. State entries carry 0 seconds and count once
    // per entry, so the two U entries on 02.11. give a count of 2. Nothing falls on 04.11., so the
    // daily sheet has no row for it.
    return {
        {nov2, 1, 8 * 3600},
        {nov2, 3, 5400},
        {nov2, DataImage::kStateU, 0},
        {nov2, DataImage::kStateU, 0},
        {nov2, DataImage::kStateEin, 0},
        {nov2.addDays(1), 1, 27900},
        {nov2.addDays(1), DataImage::kStateAus, 0},
        {nov2.addDays(3), 3, 1230},
        {nov2.addDays(3), DataImage::kStateAutoU, 0},
    };
}

class SummaryXlsxTest : public ::testing::Test {
protected:
    // Builds the table for the chosen period from the fixed amounts and adds it as the one sheet
    // "Erika" under the given title line. The save is then read back.
    hltest::XlsxBook write(SummaryPeriod period, records::StateColumns states)
    {
        spreadsheet::XlsxWorkbook book;
        // Key 1 has the name "Büro" and key 3 an empty one, so the headers become "F01 Büro" and
        // plain "F03".
        const reports::SummaryTable table(records::TimeSummary::FromDayAmounts(Amounts(), period),
                                          {{1, QStringLiteral("Büro")}, {3, QString()}},
                                          records::DurationStyle::HoursMinutes, states);
        spreadsheet::SummaryXlsx::Add(book, QStringLiteral("Erika"), QStringLiteral("Erika Muster (Ident-Nummer 12)"),
                                      table.table());
        const QString path = dir.filePath(QStringLiteral("summary.xlsx"));
        QString error;
        // EXPECT rather than ASSERT, because the helper returns a value. A failed save prints its
        // error, and the read-back then reports the missing file through the book's error.
        EXPECT_TRUE(book.save(path, &error)) << error.toStdString();
        return hltest::ReadXlsx(path);
    }
    QTemporaryDir dir;
};

// E6 follows from 1230 s / 3600 = 0.341667 h; D7 is 56700 + 6630 = 63330 s.
TEST_F(SummaryXlsxTest, EveryCellOfADailySummary)
{
    // 02.11.: 8:00 + 1:30 = 9:30; 03.11.: 7:45; 05.11.: 0:20:30. Sums: F01 15:45, F03 1:50:30,
    // all 17:35:30 = 17.591666 h; U 2, Auto-U 1, Aus 1, Ein 1.
    hltest::ExpectSheet(write(SummaryPeriod::Day, records::StateColumns::Shown), QStringLiteral("Erika"),
                        {
                            {"A1", Text("Erika Muster (Ident-Nummer 12)")},
                            {"A3", Text("Zeitraum")}, {"B3", Text("F01 Büro")}, {"C3", Text("F03")},
                            {"D3", Text("Summe")}, {"E3", Text("Summe (Stunden)")}, {"F3", Text("U")},
                            {"G3", Text("Auto-U")}, {"H3", Text("Aus")}, {"I3", Text("Ein")},
                            {"A4", Date("2026-11-02")}, {"B4", Duration(28800)}, {"C4", Duration(5400)},
                            {"D4", Formula("=SUM(B4:C4)", Duration(34200))}, {"E4", Formula("=D4*24", Hours(9.5))},
                            {"F4", Count(2)}, {"G4", Count(0)}, {"H4", Count(0)}, {"I4", Count(1)},
                            {"A5", Date("2026-11-03")}, {"B5", Duration(27900)}, {"C5", Duration(0)},
                            {"D5", Formula("=SUM(B5:C5)", Duration(27900))}, {"E5", Formula("=D5*24", Hours(7.75))},
                            {"F5", Count(0)}, {"G5", Count(0)}, {"H5", Count(1)}, {"I5", Count(0)},
                            {"A6", Date("2026-11-05")}, {"B6", Duration(0)}, {"C6", Duration(1230)},
                            {"D6", Formula("=SUM(B6:C6)", Duration(1230))}, {"E6", Formula("=D6*24", Hours(0.341667))},
                            {"F6", Count(0)}, {"G6", Count(1)}, {"H6", Count(0)}, {"I6", Count(0)},
                            {"A7", Text("Summe")},
                            {"B7", Formula("=SUM(B4:B6)", Duration(56700))},
                            {"C7", Formula("=SUM(C4:C6)", Duration(6630))},
                            {"D7", Formula("=SUM(D4:D6)", Duration(63330))},
                            {"E7", Formula("=D7*24", Hours(17.591667))},
                            {"F7", Formula("=SUM(F4:F6)", Count(2))},
                            {"G7", Formula("=SUM(G4:G6)", Count(1))},
                            {"H7", Formula("=SUM(H4:H6)", Count(1))},
                            {"I7", Formula("=SUM(I4:I6)", Count(1))},
                        });
}

// The period column: a week by its Monday, a month by its first day shown as month and
// year; without state columns the table ends with the hours.
TEST_F(SummaryXlsxTest, WeeksAndMonthsAreDatesToo)
{
    // The week and month cases share one expected layout, changing only the header text and the
    // first period cell.
    struct Case {
        SummaryPeriod period;
        const char* header;
        XlsxExpect first;
    };
    // The week from Monday 02.11. and the month from 01.11. both hold all three days. Each sheet
    // therefore has one data row, and its "Summe" row sums single-row ranges such as B4:B4.
    for (const Case& c : {Case{SummaryPeriod::Week, "Woche ab", Date("2026-11-02")},
                          Case{SummaryPeriod::Month, "Monat", Date("2026-11-01", "mm.yyyy")}}) {
        // Marks any failure with the header of the case that produced it.
        SCOPED_TRACE(c.header);
        hltest::ExpectSheet(write(c.period, records::StateColumns::Left), QStringLiteral("Erika"),
                            {
                                {"A1", Text("Erika Muster (Ident-Nummer 12)")},
                                {"A3", Text(c.header)}, {"B3", Text("F01 Büro")}, {"C3", Text("F03")},
                                {"D3", Text("Summe")}, {"E3", Text("Summe (Stunden)")},
                                {"A4", c.first}, {"B4", Duration(56700)}, {"C4", Duration(6630)},
                                {"D4", Formula("=SUM(B4:C4)", Duration(63330))}, {"E4", Formula("=D4*24", Hours(17.591667))},
                                {"A5", Text("Summe")},
                                {"B5", Formula("=SUM(B4:B4)", Duration(56700))},
                                {"C5", Formula("=SUM(C4:C4)", Duration(6630))},
                                {"D5", Formula("=SUM(D4:D4)", Duration(63330))},
                                {"E5", Formula("=D5*24", Hours(17.591667))},
                            });
    }
}

} // namespace
