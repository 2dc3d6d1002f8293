// The balance read from the checkpoints the archive keeps is the balance made from the first
// month: after checkpoints were made, each change of what a balance is made from drops them
// from its month on, and the figures still equal those made without any.
#include "worktime/WorktimeEvaluation.h"

#include "CheckpointFigures.h"
#include "WorktimeFixture.h"
#include "archive/BalanceCheckpoints.h"
#include "archive/Corrections.h"
#include "archive/Payouts.h"
#include "worktime/MonthClose.h"
#include "worktime/WorktimeRules.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <functional>

using namespace worktimetest;

namespace {

// Checks that the month-end balances the archive keeps as checkpoints give the same figures as a
// balance made from the first month. The fixture sets one ident's plan and Land, then stores its
// checkpoint rows. figures(false) computes without checkpoints, figures(true) makes any that are
// missing or reads the kept ones, and kept() lists the months the archive holds. Each test
// compares the two kinds of figures as text, and compares kept() against monthsUpTo(last) to show
// which months survived a change.
constexpr std::int32_t kIdent = 7;
const QDate kFirst = kCheckpointFirst;

class WorktimeEvaluationCheckpointTest : public WorktimeFixture {
protected:
    void SetUp() override
    {
        WorktimeFixture::SetUp();
        QString error;
        // The plan starts at kFirst: 8 hours on Monday to Friday and none on the weekend. Every
        // month from kFirst on therefore owes Soll.
        ASSERT_TRUE(book_.setPlan(kIdent, {kFirst, {8 * kHour, 8 * kHour, 8 * kHour, 8 * kHour, 8 * kHour, 0, 0}}, &error));
        ASSERT_TRUE(book_.setSetting("land", "BY", &error));
        store(CheckpointRows(kIdent));
    }

    // With true, one call both makes the checkpoints and, when they already exist, reads them
    // back. The tests tell those two cases apart only by what kept() lists before and after the
    // call.
    QString figures(bool checkpoints) { return CheckpointFigures(archive_, kIdent, checkpoints); }
    std::vector<QDate> kept() { return CheckpointMonths(archive_, kIdent); }
    static std::vector<QDate> monthsUpTo(QDate last) { return CheckpointMonthsUpTo(last); }
};

} // namespace

TEST_F(WorktimeEvaluationCheckpointTest, TheMonthsOfThePastAreKeptAndReadBackAsTheyWereMade)
{
    const QString fromTheFirstMonth = figures(false);
    EXPECT_TRUE(kept().empty()) << "made without checkpoints, none is kept";
    EXPECT_EQ(figures(true).toStdString(), fromTheFirstMonth.toStdString()) << "making them";
    // Every month before the calendar's today's month, none of that month or later.
    EXPECT_EQ(kept(), monthsUpTo(QDate(2025, 8, 1)));
    EXPECT_EQ(figures(true).toStdString(), fromTheFirstMonth.toStdString()) << "reading them";
}

TEST_F(WorktimeEvaluationCheckpointTest, EachChangeOfAnEarlierMonthMakesThemAgainFromItsMonth)
{
    QString error;
    archive::Correction added;
    added.ident = kIdent;
    added.kind = archive::Correction::Kind::Add;
    added.day = QDate(2024, 10, 5);
    added.newStart = QDateTime(added.day, QTime(9, 0));
    added.newEnd = QDateTime(added.day, QTime(12, 30));
    added.newCode = 1;
    added.reason = "vergessen";
    // The order of the entries matters. The withdrawal uses added.id, which only the earlier
    // Corrections::Add fills in. The opening balance comes last, because it moves the balance's
    // start to February.
    const struct {
        const char* change;
        QDate month; // the first month made again
        std::function<bool()> make;
    } changes[] = {
        {"a row stored into an earlier month", QDate(2024, 3, 1),
         [&] {
             archive::Archive::Stored stored;
             return archive_.store({Event(kIdent, "2024-03-09 09:00:00", 1, 2 * kHour),
                                    Event(kIdent, "2024-03-09 11:00:00", kAus)},
                                   &stored, &error);
         }},
        {"a plan", QDate(2024, 4, 1),
         [&] { return book_.setPlan(kIdent, {QDate(2024, 4, 15), {6 * kHour, 6 * kHour, 6 * kHour, 6 * kHour, 6 * kHour, 0, 0}}, &error); }},
        {"an absence", QDate(2024, 6, 1),
         [&] { return book_.setAbsence(kIdent, QDate(2024, 6, 10), QDate(2024, 6, 14), "Urlaub", &error); }},
        {"a correction", QDate(2024, 10, 1), [&] { return archive::Corrections::Add(archive_, &added, &error); }},
        {"its withdrawal", QDate(2024, 10, 1),
         [&] { return archive::Corrections::Withdraw(archive_, added.id, "doch nicht", &error); }},
        {"a company holiday", QDate(2024, 12, 1),
         [&] { return book_.setCompanyHoliday(QDate(2024, 12, 27), "Betriebsferien", &error); }},
        {"a payout", QDate(2025, 1, 1),
         [&] {
             // A payout of 2 hours dated 1 January 2025, so January 2025 is the first month made
             // again.
             archive::Payout payout{0, kIdent, QDate(2025, 1, 1), 2 * kHour, "ausgezahlt", {}, {}};
             return archive::Payouts::Add(archive_, &payout, &error);
         }},
        {"the rule for 24 and 31 December", kFirst, [&] { return book_.setSetting("eve", "half", &error); }},
        {"the Land", kFirst, [&] { return book_.setSetting("land", "NW", &error); }},
        // The last: the balance then starts in February, so January keeps none.
        {"an opening balance", kFirst,
         [&] { return book_.setOpeningBalance(kIdent, {QDate(2024, 2, 1), 5 * kHour}, &error); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.change);
        // The previous change dropped checkpoints, so this call makes them all again. The ASSERT
        // below then proves that every change starts from the full set.
        figures(true);
        ASSERT_EQ(kept(), monthsUpTo(QDate(2025, 8, 1)));
        ASSERT_TRUE(c.make()) << error.toStdString();
        // A change in month M keeps only the months before M. For example, the plan from 15 April
        // 2024 has M = April, so the kept months run up to March 2024. The entries at kFirst keep
        // what monthsUpTo gives for the month before kFirst.
        EXPECT_EQ(kept(), monthsUpTo(c.month.addMonths(-1)));
        // The rebuilt checkpoints must agree with a computation that uses none.
        EXPECT_EQ(figures(true).toStdString(), figures(false).toStdString());
    }
}

// Settings that decide no day's Soll: the office's name, a threshold of the checks.
TEST_F(WorktimeEvaluationCheckpointTest, ANamedOfficeOrAThresholdKeepsThem)
{
    QString error;
    // The full set is made first, so that keeping the same list after each setting shows nothing
    // was dropped.
    figures(true);
    ASSERT_TRUE(book_.setSetting("office", "Büro Nord", &error)) << error.toStdString();
    EXPECT_EQ(kept(), monthsUpTo(QDate(2025, 8, 1)));
    ASSERT_TRUE(worktime::WorktimeRules::Store(book_, "pause", "0:45", &error)) << error.toStdString();
    EXPECT_EQ(kept(), monthsUpTo(QDate(2025, 8, 1)));
}

TEST_F(WorktimeEvaluationCheckpointTest, AReadOnlyArchiveGivesTheSameFiguresWithoutKeepingAny)
{
    const QString fromTheFirstMonth = figures(false);
    QSqlQuery(QSqlDatabase::database(archive_.connectionName(), false)).exec("PRAGMA query_only = ON");
    EXPECT_EQ(figures(true).toStdString(), fromTheFirstMonth.toStdString());
    // Writes are allowed again before kept() reads, so the empty list shows that nothing was
    // stored while writes were refused.
    QSqlQuery(QSqlDatabase::database(archive_.connectionName(), false)).exec("PRAGMA query_only = OFF");
    EXPECT_TRUE(kept().empty());
}

TEST_F(WorktimeEvaluationCheckpointTest, WhatWasMadeWhileTheBookChangedIsNotKept)
{
    // A calendar read before a change: what is made from it may be stale.
    worktime::TargetCalendar calendar;
    QString error;
    // The calendar is loaded before the absence is stored. Evaluating with it computes from data
    // older than the archive, and that must not be kept.
    ASSERT_TRUE(calendar.load(archive_, &error)) << error.toStdString();
    calendar.setToday(kCheckpointToday);
    ASSERT_TRUE(book_.setAbsence(kIdent, QDate(2025, 2, 3), QDate(2025, 2, 3), "Krank", &error)) << error.toStdString();
    worktime::WorktimeEvaluation evaluation(archive_, calendar);
    worktime::MonthSheet sheet;
    ASSERT_TRUE(evaluation.month(kIdent, "Anna", 2025, 8, &sheet, &error)) << error.toStdString();
    EXPECT_TRUE(kept().empty());
    // Nor from a calendar set by hand, as the window's preview of unsaved plans makes it.
    ASSERT_TRUE(calendar.load(archive_, &error)) << error.toStdString();
    // setPlans puts a 1-hour plan in place of the loaded plans. Figures made from that plan would
    // not match the stored book, so none may be kept.
    calendar.setPlans({{kIdent, {{kFirst, {kHour, kHour, kHour, kHour, kHour, 0, 0}}}}});
    ASSERT_TRUE(evaluation.month(kIdent, "Anna", 2025, 8, &sheet, &error)) << error.toStdString();
    EXPECT_TRUE(kept().empty());
}

TEST_F(WorktimeEvaluationCheckpointTest, VerifyFindsAKeptBalanceChangedInTheDatabaseAndDropsItOn)
{
    const QString fromTheFirstMonth = figures(false);
    figures(true);
    // Adding 3600 seconds to November 2024's stored balance makes exactly one checkpoint disagree
    // with a fresh computation.
    QSqlQuery(QSqlDatabase::database(archive_.connectionName(), false))
        .exec("UPDATE balance_checkpoints SET balance = balance + 3600 WHERE month = '2024-11'");
    QStringList problems;
    QString error;
    ASSERT_TRUE(worktime::MonthClose::VerifyCheckpoints(archive_, &problems, &error)) << error.toStdString();
    ASSERT_EQ(problems.size(), 1) << problems.join('\n').toStdString();
    EXPECT_TRUE(problems.front().startsWith("Saldo am Ende des Monats 11.2024 (Ident-Nummer 7)"))
        << problems.front().toStdString();
    // VerifyCheckpoints dropped November 2024 and every month after it, so the kept months end at
    // October 2024.
    EXPECT_EQ(kept(), monthsUpTo(QDate(2024, 10, 1)));
    // figures(true) makes the dropped months again from October's kept balance and still matches.
    // That is why the second verify finds no problems.
    EXPECT_EQ(figures(true).toStdString(), fromTheFirstMonth.toStdString());
    problems.clear();
    ASSERT_TRUE(worktime::MonthClose::VerifyCheckpoints(archive_, &problems, &error)) << error.toStdString();
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
}
