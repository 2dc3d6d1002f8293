// The archive's Auswertung with the working-time columns, on an archive written by hand: two
// persons over two weeks, one of them planned 8:00 a weekday but without work in the second
// week (a period that owes time without a row of the Auswertung), the other with a key time
// of 90 s (a rounded cell). For one person and for all, per day, week and month: the kinds
// of the rows, every sums row the sum of the rows above it as they read, the owed period's
// row, the rounded flags.
#include "WorktimeRows.h"
#include "archive/Archive.h"
#include "archive/WorktimeBook.h"
#include "reports/ArchiveTable.h"
#include "reports/TargetColumns.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using reports::Cell;
using reports::CellKind;
using reports::RowKind;
using worktimetest::Event;
using worktimetest::kAus;
using worktimetest::kHour;

namespace {

constexpr std::int32_t kPlanned = 7, kRounded = 8;

class ArchiveTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        archive::WorktimeBook book(archive);
        archive::Archive::Stored stored;
        const std::int64_t h8 = 8 * kHour;
        ASSERT_TRUE(archive.open(dir.path(), {}, &error) &&
                    archive.store({Event(kPlanned, "2026-11-02 08:00:00", 1, 8 * kHour + 30 * 60),
                                   Event(kPlanned, "2026-11-02 16:30:00", kAus),
                                   Event(kPlanned, "2026-11-05 07:00:00", 2, 6 * kHour),
                                   Event(kPlanned, "2026-11-05 13:00:00", kAus),
                                   Event(kRounded, "2026-11-03 09:00:00", 2, 90),
                                   Event(kRounded, "2026-11-03 09:01:30", kAus),
                                   Event(kRounded, "2026-11-10 09:00:00", 1, 2 * kHour),
                                   Event(kRounded, "2026-11-10 11:00:00", kAus)},
                                  &stored, &error) &&
                    book.setPlan(kPlanned, {QDate(2026, 11, 1), {h8, h8, h8, h8, h8, 0, 0}}, &error) &&
                    archive.setName(kPlanned, QStringLiteral("Berger, Jan"), &error))
            << error.toStdString();
        names = {{kPlanned, QStringLiteral("Berger, Jan")}};
    }

    reports::ArchiveReport make(std::optional<std::int32_t> ident, records::SummaryPeriod by)
    {
        archive::ArchiveFilter filter;
        filter.from = QDate(2026, 11, 2);
        filter.to = QDate(2026, 11, 15);
        filter.ident = ident;
        reports::ArchiveReport report;
        QString error;
        EXPECT_TRUE(reports::ArchiveTable::Make(archive, filter, by, names, QDate(2026, 11, 16), &report, &error))
            << error.toStdString();
        return report;
    }

    QTemporaryDir dir;
    archive::Archive archive;
    std::map<std::int32_t, QString> names;
};

// The figures of the columns of `rows` from `first` summed as they read; the Saldo column
// not summed but the last row's.
std::vector<std::int64_t> summed(const std::vector<const reports::Row*>& rows, qsizetype first, qsizetype columns,
                                 qsizetype saldo)
{
    std::vector<std::int64_t> sums(static_cast<std::size_t>(columns - first), 0);
    for (const reports::Row* row : rows)
        for (qsizetype c = first; c < columns; ++c) {
            const Cell& cell = row->cells[static_cast<std::size_t>(c)];
            auto& sum = sums[static_cast<std::size_t>(c - first)];
            sum = c == saldo && cell.kind != CellKind::Empty ? cell.shown : sum + cell.shown;
        }
    return sums;
}

std::vector<std::int64_t> shown(const reports::Row& row, qsizetype first)
{
    std::vector<std::int64_t> figures;
    for (std::size_t c = static_cast<std::size_t>(first); c < row.cells.size(); ++c)
        figures.push_back(row.cells[c].shown);
    return figures;
}

TEST_F(ArchiveTableTest, RowKindsAndSumsAddUpAsTheyRead)
{
    struct Case {
        const char* name;
        std::optional<std::int32_t> ident;
        records::SummaryPeriod by;
        std::vector<RowKind> kinds;
        bool rounded;
    };
    using P = records::SummaryPeriod;
    constexpr RowKind kP = RowKind::Period, kS = RowKind::Sum, kA = RowKind::AllSum;
    const Case cases[] = {
        // Week 46 owes 40:00 without a row of the Auswertung: a row of its own.
        {"planned by week", kPlanned, P::Week, {kP, kP, kS}, false},
        // Every weekday owes 8:00: a row per weekday of the two weeks.
        {"planned by day", kPlanned, P::Day, std::vector<RowKind>(10, kP), false},
        {"planned by month", kPlanned, P::Month, {kP, kS}, false},
        {"rounded by week", kRounded, P::Week, {kP, kP, kS}, true},
        {"all by week", std::nullopt, P::Week, {kP, kP, kP, kP, kS, kS, kA}, true},
        {"all by month", std::nullopt, P::Month, {kP, kP, kS, kS, kA}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const reports::ArchiveReport report = make(c.ident, c.by);
        const reports::Table& table = report.table;
        std::vector<RowKind> kinds;
        for (const reports::Row& row : table.rows)
            kinds.push_back(row.kind);
        std::vector<RowKind> expected = c.kinds;
        if (expected.size() == 10)
            expected.push_back(kS);
        EXPECT_EQ(kinds, expected);
        EXPECT_EQ(table.rounded, c.rounded);
        EXPECT_EQ(table.labelColumns, c.ident ? 1 : 2);
        // The working-time columns, and per day why a day owes or credits what it does.
        const qsizetype ist = table.columns.indexOf("Ist");
        EXPECT_EQ(table.columns.mid(ist, 5), reports::TargetColumns::Header());
        EXPECT_EQ(table.columns.mid(ist + 5), c.by == P::Day ? QStringList{"Vermerk"} : QStringList());
        const auto columns = table.columns.size();
        const qsizetype saldo = table.columns.indexOf("Saldo");
        // Each person's Sum row is the sum of the person's rows above it; the AllSum row the
        // sum of the Sum rows (the Saldo too: the balances of all).
        std::map<QString, std::vector<const reports::Row*>> persons;
        std::vector<const reports::Row*> sums;
        for (const reports::Row& row : table.rows) {
            ASSERT_EQ(row.cells.size(), static_cast<std::size_t>(columns));
            const QString person = c.ident ? QString() : row.cells[1].label;
            if (row.kind == RowKind::Period) {
                persons[person].push_back(&row);
            } else if (row.kind == RowKind::Sum) {
                EXPECT_EQ(shown(row, table.labelColumns), summed(persons[person], table.labelColumns, columns, saldo))
                    << person.toStdString();
                sums.push_back(&row);
            } else {
                std::vector<std::int64_t> all(static_cast<std::size_t>(columns - table.labelColumns), 0);
                for (const reports::Row* sum : sums)
                    for (std::size_t i = 0; i < all.size(); ++i)
                        all[i] += sum->cells[static_cast<std::size_t>(table.labelColumns) + i].shown;
                EXPECT_EQ(shown(row, table.labelColumns), all);
            }
            // The rendered cells are the typed cells' texts.
            for (const Cell& cell : row.cells)
                EXPECT_EQ(cell.kind == CellKind::Empty, cell.text().isEmpty());
        }
        EXPECT_EQ(table.cells().size(), table.rows.size() + 1);
    }
}

// The week that owes time without work: no key figures, Soll 40:00 and a Differenz of -40:00
// carried into the Saldo; the Summe of the planned person.
TEST_F(ArchiveTableTest, APeriodThatOwesTimeWithoutARowOfTheAuswertung)
{
    const reports::Table table = make(kPlanned, records::SummaryPeriod::Week).table;
    ASSERT_EQ(table.rows.size(), 3u);
    const std::vector<QStringList> cells = table.cells();
    EXPECT_EQ(cells[0], (QStringList{"Zeitraum", "F01 Taste 1", "F02 Taste 2", "Summe", "U", "Auto-U", "Aus", "Ein",
                                     "Ist", "Soll", "Gutschrift", "Differenz", "Saldo"}));
    EXPECT_EQ(cells[1], (QStringList{"KW 45/2026", "8:30", "6:00", "14:30", "0", "0", "2", "0", "14:30", "40:00", "0:00",
                                     "-25:30", "-25:30"}));
    EXPECT_EQ(cells[2],
              (QStringList{"KW 46/2026", "", "", "", "", "", "", "", "0:00", "40:00", "0:00", "-40:00", "-65:30"}));
    EXPECT_EQ(cells[3], (QStringList{"Summe", "8:30", "6:00", "14:30", "0", "0", "2", "0", "14:30", "80:00", "0:00",
                                     "-65:30", "-65:30"}));
    EXPECT_EQ(table.rows[1].start, QDate(2026, 11, 9));
    EXPECT_EQ(table.rows[1].cells[1].kind, CellKind::Empty);
    EXPECT_EQ(table.rows[1].cells[11].kind, CellKind::SignedDuration);
    EXPECT_EQ(table.rows[1].cells[11].seconds, -40 * kHour);
}

// The person of 90 s: the cell reads "0:02" and is flagged rounded, its row's and the sums'
// totals with it, where the exact seconds stay.
TEST_F(ArchiveTableTest, RoundedCellsAreFlagged)
{
    const reports::Table table = make(kRounded, records::SummaryPeriod::Week).table;
    const Cell& f2 = table.rows[0].cells[2];
    EXPECT_EQ(f2.text(), "0:02");
    EXPECT_TRUE(f2.rounded);
    EXPECT_EQ(f2.seconds, 90);
    const reports::Row& sum = table.rows.back();
    EXPECT_EQ(sum.kind, RowKind::Sum);
    EXPECT_TRUE(sum.cells[2].rounded);
    EXPECT_EQ(sum.cells[3].text(), "2:02");
    EXPECT_TRUE(sum.cells[3].rounded);
    EXPECT_FALSE(sum.cells[1].rounded);
    EXPECT_EQ(table.roundingNote(), "Summen der gerundeten Werte");
}

// The rounding cases over October and November 2026: every day's key cells add up to its
// Ist, and a week's or the month's key cell is the sum of its days' as the table per day
// shows them, never its exact seconds rounded apart (a month of days that read 8:00 each
// would otherwise read a minute more or less than their sum).
TEST(ArchiveTableRoundingTest, APeriodsKeyCellsAreTheSumsOfItsDays)
{
    for (const worktimetest::RoundingCase& c : worktimetest::RoundingCases()) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        archive::Archive archive;
        archive::Archive::Stored stored;
        QString error;
        ASSERT_TRUE(archive.open(dir.path(), {}, &error) &&
                    archive.store(worktimetest::RoundingRows(c), &stored, &error) &&
                    archive::WorktimeBook(archive).setPlan(9, worktimetest::FlagPlan(), &error))
            << error.toStdString();
        std::map<records::SummaryPeriod, reports::Table> tables;
        for (const auto by : {records::SummaryPeriod::Day, records::SummaryPeriod::Week, records::SummaryPeriod::Month})
            for (const std::optional<std::int32_t> ident : {std::optional<std::int32_t>(9), std::optional<std::int32_t>()}) {
                archive::ArchiveFilter filter;
                filter.from = QDate(2026, 10, 1);
                filter.to = QDate(2026, 11, 30);
                filter.ident = ident;
                reports::ArchiveReport report;
                ASSERT_TRUE(reports::ArchiveTable::Make(archive, filter, by, {}, QDate(2026, 12, 1), &report, &error))
                    << error.toStdString();
                const reports::Table& table = report.table;
                const qsizetype sum = table.columns.indexOf("Summe");
                const qsizetype ist = table.columns.indexOf("Ist");
                // The Auswertung's Summe is the Ist beside it.
                for (const reports::Row& row : table.rows) {
                    const Cell& total = row.cells[static_cast<std::size_t>(sum)];
                    if (total.kind != CellKind::Empty) {
                        EXPECT_EQ(total.shown, row.cells[static_cast<std::size_t>(ist)].shown)
                            << row.start.toString().toStdString();
                    }
                }
                if (ident)
                    tables[by] = table;
            }
        // Per key: the month's cell and every week's are the sums of their days' cells.
        const reports::Table& days = tables[records::SummaryPeriod::Day];
        for (const auto by : {records::SummaryPeriod::Week, records::SummaryPeriod::Month}) {
            const reports::Table& table = tables[by];
            ASSERT_EQ(table.columns.mid(0, table.columns.indexOf("Summe") + 1),
                      days.columns.mid(0, days.columns.indexOf("Summe") + 1));
            for (const reports::Row& row : table.rows) {
                for (qsizetype k = 1; k <= days.columns.indexOf("Summe"); ++k) {
                    std::int64_t minutes = 0;
                    for (const reports::Row& day : days.rows)
                        if (day.kind == RowKind::Period &&
                            (row.kind != RowKind::Period || records::PeriodStart(day.start, by) == row.start))
                            minutes += day.cells[static_cast<std::size_t>(k)].shown;
                    EXPECT_EQ(row.cells[static_cast<std::size_t>(k)].shown, minutes)
                        << table.columns[k].toStdString() << " " << row.start.toString().toStdString();
                }
            }
        }
    }
}

} // namespace
