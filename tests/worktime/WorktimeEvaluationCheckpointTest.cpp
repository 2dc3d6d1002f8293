// The balance read from the checkpoints the archive keeps is the balance made from the first
// month: after checkpoints were made, each change of what a balance is made from drops them
// from its month on, and the figures still equal those made without any.
#include "worktime/WorktimeEvaluation.h"

#include "WorktimeFixture.h"
#include "archive/BalanceCheckpoints.h"
#include "archive/Corrections.h"
#include "worktime/Hours.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

using namespace worktimetest;

namespace {

constexpr std::int32_t kIdent = 7;
// The day the figures count up to: the months before September 2025 are past.
const QDate kToday(2025, 9, 15);
const QDate kFirst(2024, 1, 1), kLast(2025, 8, 31);

class WorktimeEvaluationCheckpointTest : public WorktimeFixture {
protected:
    void SetUp() override
    {
        WorktimeFixture::SetUp();
        QString error;
        ASSERT_TRUE(book_.setPlan(kIdent, {kFirst, {8 * kHour, 8 * kHour, 8 * kHour, 8 * kHour, 8 * kHour, 0, 0}}, &error));
        ASSERT_TRUE(book_.setSetting("land", "BY", &error));
        std::vector<archive::ArchiveRecord> rows;
        for (QDate day = kFirst; day <= QDate(2025, 7, 31); day = day.addDays(1)) {
            if (day.dayOfWeek() > 5)
                continue;
            // A little more or less than the Soll, so that the balance moves every day.
            const std::int64_t worked = 8 * kHour + (day.day() % 7 - 3) * 7 * kMinute;
            const QDateTime begin(day, QTime(8, 0));
            const QByteArray from = begin.toString("yyyy-MM-dd HH:mm:ss").toLatin1();
            const QByteArray to = begin.addSecs(worked).toString("yyyy-MM-dd HH:mm:ss").toLatin1();
            rows.push_back(Event(kIdent, from.constData(), 1, worked));
            rows.push_back(Event(kIdent, to.constData(), kAus));
        }
        // A night's work over a month's end, the evening's day; a period without "Aus" over
        // another, cut at midnight.
        rows.push_back(Event(kIdent, "2024-05-31 22:00:00", 2, 4 * kHour));
        rows.push_back(Event(kIdent, "2024-06-01 02:00:00", kAus));
        rows.push_back(Event(kIdent, "2024-08-31 20:00:00", 2, 28 * kHour));
        rows.push_back(Event(kIdent, "2024-09-02 00:00:00", kAus));
        std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.start < b.start; });
        store(rows);
    }

    // Every figure the outputs show of the person's months, of 2025 by month and of March
    // 2025 as the archive window reads it, as text.
    QString figures(bool checkpoints)
    {
        worktime::TargetCalendar calendar;
        QString error;
        EXPECT_TRUE(calendar.load(archive_, &error)) << error.toStdString();
        calendar.setToday(kToday);
        worktime::WorktimeEvaluation evaluation(archive_, calendar);
        evaluation.useCheckpoints(checkpoints);
        QStringList text;
        for (QDate month = kFirst; month <= kLast; month = month.addMonths(1)) {
            worktime::MonthSheet sheet;
            EXPECT_TRUE(evaluation.month(kIdent, "Anna", month.year(), month.month(), &sheet, &error))
                << error.toStdString();
            text << QString("%1: %2 .. %3").arg(month.toString("MM.yyyy"), worktime::Hours::Text(sheet.balanceBeforeSeconds),
                                                worktime::Hours::Text(sheet.balanceAfterSeconds));
            for (const worktime::SheetDay& d : sheet.days)
                text << QString("  %1 %2 %3 %4 %5 %6")
                            .arg(d.date.toString("dd."))
                            .arg(d.workedSeconds)
                            .arg(d.targetSeconds)
                            .arg(d.creditedSeconds)
                            .arg(d.differenceSeconds)
                            .arg(d.flags.join("; "));
        }
        std::vector<worktime::TargetPeriod> periods;
        EXPECT_TRUE(evaluation.periods(kIdent, QDate(2025, 1, 1), kLast, records::SummaryPeriod::Month, &periods, &error));
        for (const worktime::TargetPeriod& p : periods)
            text << QString("%1 %2").arg(p.start.toString("MM.yyyy")).arg(p.balanceSeconds);
        worktime::PersonEvaluation person(QDate(2025, 3, 1), QDate(2025, 3, 31));
        EXPECT_TRUE(evaluation.person(kIdent, QDate(2025, 3, 1), QDate(2025, 3, 31), records::SummaryPeriod::Day,
                                      &person, &error));
        for (const worktime::TargetPeriod& p : person.periods)
            text << QString("%1 %2").arg(p.start.toString("dd.MM.yyyy")).arg(p.balanceSeconds);
        return text.join('\n');
    }

    // The months with a checkpoint now.
    std::vector<QDate> kept()
    {
        archive::BalanceCheckpoints::Balances balances;
        QString error;
        EXPECT_TRUE(archive::BalanceCheckpoints::Read(archive_, kIdent, &balances, &error)) << error.toStdString();
        std::vector<QDate> months;
        for (const auto& [month, balance] : balances)
            months.push_back(month);
        return months;
    }

    static std::vector<QDate> monthsUpTo(QDate last)
    {
        std::vector<QDate> months;
        for (QDate month = kFirst; month <= last; month = month.addMonths(1))
            months.push_back(month);
        return months;
    }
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
        {"the Land", kFirst, [&] { return book_.setSetting("land", "NW", &error); }},
        // The last: the balance then starts in February, so January keeps none.
        {"an opening balance", kFirst,
         [&] { return book_.setOpeningBalance(kIdent, {QDate(2024, 2, 1), 5 * kHour}, &error); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.change);
        figures(true);
        ASSERT_EQ(kept(), monthsUpTo(QDate(2025, 8, 1)));
        ASSERT_TRUE(c.make()) << error.toStdString();
        EXPECT_EQ(kept(), monthsUpTo(c.month.addMonths(-1)));
        EXPECT_EQ(figures(true).toStdString(), figures(false).toStdString());
    }
}

TEST_F(WorktimeEvaluationCheckpointTest, ANamedOfficeKeepsThem)
{
    QString error;
    figures(true);
    ASSERT_TRUE(book_.setSetting("office", "Büro Nord", &error)) << error.toStdString();
    EXPECT_EQ(kept(), monthsUpTo(QDate(2025, 8, 1)));
}

TEST_F(WorktimeEvaluationCheckpointTest, AReadOnlyArchiveGivesTheSameFiguresWithoutKeepingAny)
{
    const QString fromTheFirstMonth = figures(false);
    QSqlQuery(QSqlDatabase::database(archive_.connectionName(), false)).exec("PRAGMA query_only = ON");
    EXPECT_EQ(figures(true).toStdString(), fromTheFirstMonth.toStdString());
    QSqlQuery(QSqlDatabase::database(archive_.connectionName(), false)).exec("PRAGMA query_only = OFF");
    EXPECT_TRUE(kept().empty());
}

TEST_F(WorktimeEvaluationCheckpointTest, WhatWasMadeWhileTheBookChangedIsNotKept)
{
    // A calendar read before a change: what is made from it may be stale.
    worktime::TargetCalendar calendar;
    QString error;
    ASSERT_TRUE(calendar.load(archive_, &error)) << error.toStdString();
    calendar.setToday(kToday);
    ASSERT_TRUE(book_.setAbsence(kIdent, QDate(2025, 2, 3), QDate(2025, 2, 3), "Krank", &error)) << error.toStdString();
    worktime::WorktimeEvaluation evaluation(archive_, calendar);
    worktime::MonthSheet sheet;
    ASSERT_TRUE(evaluation.month(kIdent, "Anna", 2025, 8, &sheet, &error)) << error.toStdString();
    EXPECT_TRUE(kept().empty());
    // Nor from a calendar set by hand, as the window's preview of unsaved plans makes it.
    ASSERT_TRUE(calendar.load(archive_, &error)) << error.toStdString();
    calendar.setPlans({{kIdent, {{kFirst, {kHour, kHour, kHour, kHour, kHour, 0, 0}}}}});
    ASSERT_TRUE(evaluation.month(kIdent, "Anna", 2025, 8, &sheet, &error)) << error.toStdString();
    EXPECT_TRUE(kept().empty());
}
