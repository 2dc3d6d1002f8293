/*
 * Checks balance checkpoints, the Saldo kept per ident and month. They are stored only under the
 * generation current when they were made, and dropped from a month on when a change reaches them.
 * The fixture opens an archive in a temporary folder and stores January to June for idents 7 and 8
 * under the current generation. `kept` reads them back as a string of months, and `invalidate`
 * runs `Invalidate` inside a book write transaction. Each invalidation must raise the generation.
 * Storing rows drops checkpoints from the month of the first day those rows can change.
 */
#include "archive/BalanceCheckpoints.h"

#include "archive/Archive.h"
#include "archive/BookWrite.h"
#include "archive/WriteTransaction.h"

#include "WorktimeRows.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using archive::BalanceCheckpoints;
using namespace worktimetest;

namespace {

class BalanceCheckpointsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        // A failed open here is fatal in SetUp, so the test body does not run on an archive that
        // is not open.
        ASSERT_TRUE(archive_.open(dir_.path(), {}, &error)) << error.toStdString();
    }
    // January to June 2026 of idents 7 and 8, each month's Saldo its number of hours.
    void keepHalfAYear()
    {
        // Each ident is stored with its own call, and each call reads the generation afresh, so
        // both stores are accepted.
        for (const std::int32_t ident : {7, 8}) {
            BalanceCheckpoints::Balances balances;
            for (int month = 1; month <= 6; ++month)
                balances[QDate(2026, month, 1)] = month * kHour;
            QString error;
            ASSERT_TRUE(BalanceCheckpoints::Store(archive_, ident, generation(), balances, &error)) << error.toStdString();
        }
    }
    qint64 generation()
    {
        // EXPECT rather than ASSERT, since a function returning a value cannot use ASSERT; on
        // failure -1 is returned.
        qint64 g = -1;
        QString error;
        EXPECT_TRUE(BalanceCheckpoints::Generation(archive_, &g, &error)) << error.toStdString();
        return g;
    }
    // The months kept of `ident`, as "MM".
    std::string kept(std::int32_t ident)
    {
        BalanceCheckpoints::Balances balances;
        QString error;
        EXPECT_TRUE(BalanceCheckpoints::Read(archive_, ident, &balances, &error)) << error.toStdString();
        std::string months;
        for (const auto& [month, balance] : balances) {
            // Every month still kept must hold the value keepHalfAYear gave it.
            EXPECT_EQ(balance, month.month() * kHour);
            // " MM" gives a leading space and two digits, so January to March reads " 01 02 03";
            // the expected strings assume months come back in ascending order.
            months += month.toString(" MM").toStdString();
        }
        return months;
    }
    void invalidate(std::optional<std::int32_t> ident, QDate from)
    {
        QString error;
        // Invalidate works on the transaction's database handle, so it runs inside
        // BookWrite::Transact, and its result and error become the transaction's.
        ASSERT_TRUE(archive::BookWrite::Transact(archive_, [&](QSqlDatabase db, archive::WriteTransaction&, QString* error) {
            return BalanceCheckpoints::Invalidate(db, ident, from, error);
        }, &error)) << error.toStdString();
    }

    QTemporaryDir dir_;
    archive::Archive archive_;
};

} // namespace

TEST_F(BalanceCheckpointsTest, AChangeDropsThePersonsItReachesFromItsMonthOn)
{
    // An empty ident means every person, and an invalid date means every month. `seven` and
    // `eight` are the months left afterwards. A day inside a month, such as 17 April, drops that
    // whole month too.
    const struct {
        const char* change;
        std::optional<std::int32_t> ident;
        QDate from;
        const char* seven;
        const char* eight;
    } cases[] = {
        {"one person from a day in April", 7, QDate(2026, 4, 17), " 01 02 03", " 01 02 03 04 05 06"},
        {"every person from March", std::nullopt, QDate(2026, 3, 1), " 01 02", " 01 02"},
        {"one person, every month", 8, QDate(), " 01 02 03 04 05 06", ""},
        {"every person, every month", std::nullopt, QDate(), "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        // Each case starts from the full half year again.
        keepHalfAYear();
        const qint64 before = generation();
        invalidate(c.ident, c.from);
        EXPECT_EQ(kept(7), c.seven);
        EXPECT_EQ(kept(8), c.eight);
        EXPECT_GT(generation(), before);
        // Clearing everything leaves no months of one case behind for the next.
        invalidate(std::nullopt, QDate());
    }
}

TEST_F(BalanceCheckpointsTest, WhatWasMadeUnderAnEarlierGenerationIsNotStored)
{
    const qint64 read = generation();
    // Ident 9 keeps nothing, yet the change still raises the generation that `read` was taken
    // under.
    invalidate(9, QDate(2026, 1, 1)); // a change of another person meanwhile
    QString error;
    // A store under a stale generation is refused with an empty error, which sets a refusal apart
    // from a failure.
    EXPECT_FALSE(BalanceCheckpoints::Store(archive_, 7, read, {{QDate(2026, 1, 1), kHour}}, &error));
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(kept(7), "");
}

TEST_F(BalanceCheckpointsTest, StoringRowsDropsFromTheMonthOfTheDaysTheyCanChange)
{
    QString error;
    archive::Archive::Stored stored;
    const std::vector<archive::ArchiveRecord> rows{Event(7, "2026-05-02 08:00:00", 1, 2 * kHour),
                                                   Event(7, "2026-05-02 10:00:00", kAus)};
    // Stored before any checkpoint exists, so these rows have nothing to drop.
    ASSERT_TRUE(archive_.store(rows, &stored, &error)) << error.toStdString();
    keepHalfAYear();
    // Stored again, nothing is new: every month stays.
    ASSERT_TRUE(archive_.store(rows, &stored, &error)) << error.toStdString();
    EXPECT_EQ(kept(7), " 01 02 03 04 05 06");
    // An "Aus" after midnight on 01.06. may end a period of 31.05.: from May on.
    ASSERT_TRUE(archive_.store({Event(7, "2026-06-01 00:30:00", kAus)}, &stored, &error)) << error.toStdString();
    EXPECT_EQ(kept(7), " 01 02 03 04");
    EXPECT_EQ(kept(8), " 01 02 03 04 05 06");
    // A key still running, ended by the next readout: from the month of its start.
    ASSERT_TRUE(archive_.store({Event(8, "2026-03-10 08:00:00", 1, 0, true)}, &stored, &error)) << error.toStdString();
    // Restores the months the "Aus" above dropped for 7, and keeps 8's half year again.
    keepHalfAYear();
    ASSERT_TRUE(archive_.store({Event(8, "2026-03-20 08:00:00", 2, 0, true)}, &stored, &error)) << error.toStdString();
    // The March 20 readout ends the key begun on March 10, and the drop counts from March, so only
    // January and February stay.
    ASSERT_EQ(stored.completed, 1);
    EXPECT_EQ(kept(8), " 01 02");
}
