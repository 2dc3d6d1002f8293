// The Auswertung's typed table against tables worked out by hand: its cells as text and
// TSV, its row kinds and units, every total the sum of the cells it totals as they read, the
// rounding note only where a cell is rounded, the state columns only where states are
// recorded.
#include "LogImage.h"
#include "RecordedImage.h"
#include "reports/SummaryCsv.h"
#include "reports/SummaryTable.h"

#include <gtest/gtest.h>

using namespace records;
using reports::Cell;
using reports::CellKind;
using reports::RowKind;
using reports::SummaryTable;
using readouttest::AcrossMidnight;

namespace {

const std::time_t kNow = hl::LocalTime(2026, 12, 8, 18, 0, 0); // a Tuesday

TEST(SummaryTableTest, TextAndTsvOfTwoDays)
{
    DataImage image = AcrossMidnight();
    image[19] = 2 + 2; // two keys, F1 with a name outside ASCII
    const char name[] = "B\xFCro";
    std::copy(name, name + 4, image.data() + 35);
    const TimeSummary summary = TimeSummary::FromImage(image, SummaryPeriod::Day, kNow);
    const auto keys = KeyColumnsOf(image, summary);
    ASSERT_EQ(keys.size(), 2u);

    const SummaryTable minutes(summary, keys, DurationStyle::Minutes);
    EXPECT_EQ(minutes.Tsv().toStdString(), std::string("Zeitraum\tF01 B\xFCro\tF02\tSumme\tU\tAuto-U\tAus\tEin\n"
                                        "07.12.2026\t 120,00\t   0,00\t 120,00\t0\t0\t0\t1\n"
                                        "08.12.2026\t  90,00\t  30,00\t 120,00\t0\t0\t1\t0\n"
                                        "Summe\t 210,00\t  30,00\t 240,00\t0\t0\t1\t1\n"));
    const SummaryTable hours(summary, keys, DurationStyle::HoursMinutes);
    EXPECT_EQ(hours.TextLines().join('\n').toStdString(), "Zeitraum    F01 Büro   F02  Summe  U  Auto-U  Aus  Ein\n"
                                                         "07.12.2026      2:00  0:00   2:00  0       0    0    1\n"
                                                         "08.12.2026      1:30  0:30   2:00  0       0    1    0\n"
                                                         "Summe           3:30  0:30   4:00  0       0    1    1");
}

// The cells behind the text: a period's label with its first day, durations with their exact
// seconds, counts; the last row "Summe" of kind Sum.
TEST(SummaryTableTest, RowKindsAndTypedCells)
{
    const DataImage image = AcrossMidnight();
    const TimeSummary summary = TimeSummary::FromImage(image, SummaryPeriod::Day, kNow);
    const SummaryTable table(summary, KeyColumnsOf(image, summary), DurationStyle::HoursMinutes);
    const reports::Table& typed = table.table();
    ASSERT_EQ(typed.rows.size(), 3u);
    EXPECT_EQ(typed.rows[0].kind, RowKind::Period);
    EXPECT_EQ(typed.rows[0].start, QDate(2026, 12, 7));
    EXPECT_EQ(typed.rows[1].kind, RowKind::Period);
    EXPECT_EQ(typed.rows[2].kind, RowKind::Sum);
    EXPECT_EQ(typed.find(RowKind::Sum), 2u);
    const Cell& f1 = typed.rows[0].cells[1];
    EXPECT_EQ(f1.kind, CellKind::Duration);
    EXPECT_EQ(f1.seconds, 7200);
    EXPECT_EQ(f1.shown, 120);
    EXPECT_FALSE(f1.rounded);
    EXPECT_EQ(typed.rows[2].cells.back().kind, CellKind::Count);
    EXPECT_EQ(typed.cells(), table.cells());
}

// One table, three writers: a duration of 90 s reads "0:02" in h:mm, "1,50" in minutes,
// 0,03 hours in the CSV; the flags say which cells were rounded.
TEST(SummaryTableTest, UnitsAndRoundedFlagsPerCell)
{
    const auto day = [](int d) { return hl::LocalTime(2026, 12, d, 9, 0, 0); };
    const TimeSummary summary = TimeSummary::FromEvents({{1, day(7), 90}, {2, day(7), 120}}, SummaryPeriod::Day);
    struct Case {
        DurationStyle style;
        const char* f1;
        bool f1Rounded;
        const char* sum;
        bool sumRounded;
    };
    for (const Case& c : {Case{DurationStyle::HoursMinutes, "0:02", true, "0:04", true},
                          Case{DurationStyle::Minutes, "   1,50", false, "   3,50", false}}) {
        const reports::Table table = SummaryTable(summary, {{1, {}}, {2, {}}}, c.style, StateColumns::Left).table();
        const reports::Row& row = table.rows.front();
        EXPECT_EQ(row.cells[1].text(), c.f1);
        EXPECT_EQ(row.cells[1].rounded, c.f1Rounded);
        EXPECT_FALSE(row.cells[2].rounded);
        EXPECT_EQ(row.cells[3].text(), c.sum);
        EXPECT_EQ(row.cells[3].rounded, c.sumRounded);
        EXPECT_EQ(row.cells[3].seconds, 210);
        EXPECT_EQ(table.rounded, c.f1Rounded);
    }
    EXPECT_EQ(reports::SummaryCsv(summary, {{1, {}}, {2, {}}}, StateColumns::Left).toStdString(),
              "Zeitraum;F01;F02;Summe\r\n07.12.2026;0,03;0,03;0,06\r\nSumme;0,03;0,03;0,06\r\n");
}

// A duration cell back in its unit: minutes of "h:mm", hundredths of "m,hh".
std::uint64_t cellUnits(const QString& cell)
{
    const QString text = cell.trimmed();
    const QChar separator = text.contains(QLatin1Char(':')) ? QLatin1Char(':') : QLatin1Char(',');
    const std::uint64_t high = text.section(separator, 0, 0).toULongLong();
    const std::uint64_t low = text.section(separator, 1, 1).toULongLong();
    return separator == QLatin1Char(':') ? high * 60 + low : high * 100 + low;
}

// Totals as a clerk checks them with a pencil: each period's "Summe" is its key cells added
// up, each key's "Summe" its period cells added up, and the corner both; in h:mm and in
// minutes with hundredths, by day, week and month, over 126 days of the simulator's
// recording (where by month the exact sums lie a minute off the cells') and the terminal's
// own day totals.
TEST(TimeSummaryTest, EveryTotalIsTheSumOfTheCellsAsTheyRead)
{
    const DataImage images[] = {readouttest::RecordedImage(126, 2, hlsim::Storage::Events, kNow),
                                readouttest::RecordedImage(40, 3, hlsim::Storage::Days, kNow)};
    for (const DataImage& image : images) {
        for (const SummaryPeriod kind : {SummaryPeriod::Day, SummaryPeriod::Week, SummaryPeriod::Month}) {
            const TimeSummary summary = TimeSummary::FromImage(image, kind, kNow);
            const auto keys = KeyColumnsOf(image, summary);
            for (const DurationStyle style : {DurationStyle::HoursMinutes, DurationStyle::Minutes}) {
                const SummaryTable table(summary, keys, style, StateColumnsOf(image));
                const std::vector<QStringList>& cells = table.cells();
                const auto sumColumn = static_cast<qsizetype>(keys.size() + 1);
                ASSERT_EQ(cells.front()[sumColumn], "Summe");
                std::vector<std::uint64_t> columnSums(keys.size() + 1, 0);
                for (std::size_t r = 1; r + 1 < cells.size(); ++r) {
                    std::uint64_t rowSum = 0;
                    for (qsizetype c = 1; c < sumColumn; ++c) {
                        rowSum += cellUnits(cells[r][c]);
                        columnSums[static_cast<std::size_t>(c - 1)] += cellUnits(cells[r][c]);
                    }
                    EXPECT_EQ(cellUnits(cells[r][sumColumn]), rowSum) << cells[r].join('|').toStdString();
                    columnSums.back() += rowSum;
                }
                for (qsizetype c = 1; c <= sumColumn; ++c)
                    EXPECT_EQ(cellUnits(cells.back()[c]), columnSums[static_cast<std::size_t>(c - 1)])
                        << PeriodLabel(QDate(2026, 1, 5), kind).toStdString() << " " << cells.front()[c].toStdString()
                        << " " << cells.back()[c].toStdString();
                // Seconds do not fit whole minutes nor hundredths here: the note says so.
                EXPECT_EQ(table.roundingNote(), "Summen der gerundeten Werte");
                EXPECT_TRUE(table.Tsv().endsWith("\nSumme\t" + cells.back().mid(1).join('\t').toLatin1() +
                                                  "\nSummen der gerundeten Werte\n"));
                EXPECT_EQ(table.TextLines().last(), "Summen der gerundeten Werte");
            }
        }
    }
}

// Rounding shown and told where it happens: three days of 90 s read "0:02" each and add up
// to "0:06" (not the 270 s' "0:05"); whole minutes add up exactly and need no note.
TEST(TimeSummaryTest, TheRoundingNoteOnlyWhereACellIsRounded)
{
    const auto day = [](int d) { return hl::LocalTime(2026, 12, d, 9, 0, 0); };
    const std::vector<WorkEvent> ninety{{1, day(7), 90}, {1, day(8), 90}, {1, day(9), 90}, {2, day(9), 90}};
    const std::vector<WorkEvent> whole{{1, day(7), 120}, {2, day(8), 60}};
    struct Case {
        const char* name;
        const std::vector<WorkEvent>& events;
        DurationStyle style;
        QStringList sums;
        bool note;
    };
    for (const Case& c :
         {Case{"90 s in h:mm", ninety, DurationStyle::HoursMinutes, {"Summe", "0:06", "0:02", "0:08"}, true},
          Case{"90 s in minutes", ninety, DurationStyle::Minutes, {"Summe", "   4,50", "   1,50", "   6,00"}, false},
          Case{"whole minutes", whole, DurationStyle::HoursMinutes, {"Summe", "0:02", "0:01", "0:03"}, false}}) {
        const TimeSummary summary = TimeSummary::FromEvents(c.events, SummaryPeriod::Day);
        const SummaryTable table(summary, {{1, {}}, {2, {}}}, c.style, StateColumns::Left);
        EXPECT_EQ(table.cells().back(), c.sums) << c.name;
        EXPECT_EQ(table.roundingNote().isEmpty(), !c.note) << c.name;
        EXPECT_EQ(table.Tsv().contains("Summen der gerundeten Werte"), c.note) << c.name;
    }
}

// Daily statistics record no states: their table has no columns for them; event recording's has.
TEST(TimeSummaryTest, StateColumnsOnlyWhereStatesAreRecorded)
{
    const DataImage days = readouttest::RecordedImage(7, 1, hlsim::Storage::Days, kNow);
    const DataImage events = readouttest::RecordedImage(7, 1, hlsim::Storage::Events, kNow);
    const QStringList states{"U", "Auto-U", "Aus", "Ein"};
    for (const DataImage* image : {&days, &events}) {
        const TimeSummary summary = TimeSummary::FromImage(*image, SummaryPeriod::Day, kNow);
        const auto keys = KeyColumnsOf(*image, summary);
        const SummaryTable table(summary, keys, DurationStyle::HoursMinutes, StateColumnsOf(*image));
        const QStringList& header = table.cells().front();
        EXPECT_EQ(header.mid(static_cast<qsizetype>(keys.size()) + 1),
                  image == &days ? QStringList{"Summe"} : QStringList{"Summe"} + states);
        for (const QStringList& row : table.cells())
            EXPECT_EQ(row.size(), header.size());
    }
}

} // namespace
