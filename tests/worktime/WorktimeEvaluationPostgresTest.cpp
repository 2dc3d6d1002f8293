// The balances kept at month ends on a PostgreSQL server: made and read back as on SQLite, and
// a database user who may only read gets the same figures, made without keeping any. A
// throwaway cluster (PostgresServer); skipped, with the reason, where none can be started.
#include "worktime/WorktimeEvaluation.h"

#include "CheckpointFigures.h"
#include "PostgresServer.h"
#include "archive/WorktimeBook.h"

#include <QUrl>

#include <gtest/gtest.h>

using namespace worktimetest;

TEST(WorktimeEvaluationPostgresTest, AReaderWithoutWriteRightsGetsTheSameFigures)
{
    hltest::PostgresServer server;
    QString why;
    if (!server.start(&why))
        GTEST_SKIP() << "PostgreSQL cannot be started here: " << why.toStdString();
    QString fromTheFirstMonth;
    {
        archive::Archive owner;
        QString error;
        ASSERT_TRUE(owner.open({}, server.url(), &error)) << error.toStdString();
        archive::WorktimeBook book(owner);
        ASSERT_TRUE(book.setPlan(7, {kCheckpointFirst, {8 * kHour, 8 * kHour, 8 * kHour, 8 * kHour, 8 * kHour, 0, 0}},
                                 &error))
            << error.toStdString();
        archive::Archive::Stored stored;
        ASSERT_TRUE(owner.store(CheckpointRows(7), &stored, &error)) << error.toStdString();
        fromTheFirstMonth = CheckpointFigures(owner, 7, false);
        EXPECT_EQ(CheckpointFigures(owner, 7, true).toStdString(), fromTheFirstMonth.toStdString()) << "making them";
        EXPECT_EQ(CheckpointMonths(owner, 7), CheckpointMonthsUpTo(QDate(2025, 8, 1)));
        EXPECT_EQ(CheckpointFigures(owner, 7, true).toStdString(), fromTheFirstMonth.toStdString()) << "reading them";
        // A change of March: the months from March on are made again by the next reader.
        ASSERT_TRUE(book.setAbsence(7, QDate(2024, 3, 4), QDate(2024, 3, 8), "Urlaub", &error)) << error.toStdString();
        fromTheFirstMonth = CheckpointFigures(owner, 7, false);
    }
    ASSERT_TRUE(server.sql("postgres", {"CREATE ROLE leser LOGIN", "GRANT SELECT ON ALL TABLES IN SCHEMA public TO leser"}));
    archive::Archive reader;
    QString error;
    ASSERT_TRUE(reader.open({}, "postgresql://leser@localhost/postgres?host=" + QUrl::toPercentEncoding(server.folder()),
                            &error))
        << error.toStdString();
    EXPECT_EQ(CheckpointFigures(reader, 7, true).toStdString(), fromTheFirstMonth.toStdString());
    EXPECT_EQ(CheckpointMonths(reader, 7), CheckpointMonthsUpTo(QDate(2024, 2, 1)));
}
