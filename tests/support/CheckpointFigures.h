#pragma once
// A person's rows over a year and a half, and every figure the outputs show of them as one
// text, for the tests of the balances the archive keeps at month ends: the figures read from
// those checkpoints must be the figures made from the first month.
#include "WorktimeRows.h"
#include "archive/Archive.h"
#include "worktime/Hours.h"
#include "worktime/WorktimeEvaluation.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace worktimetest {

// The day the figures count up to: the months before September 2025 are past.
inline const QDate kCheckpointToday(2025, 9, 15);
inline const QDate kCheckpointFirst(2024, 1, 1), kCheckpointLast(2025, 8, 31);

// Every workday from January 2024 to July 2025 from 08:00, a little more or less than 8:00
// so that the balance moves every day; a night's work over a month's end (the evening's
// day); a period without "Aus" over another month's end, cut at midnight.
inline std::vector<archive::ArchiveRecord> CheckpointRows(std::int32_t ident)
{
    std::vector<archive::ArchiveRecord> rows;
    for (QDate day = kCheckpointFirst; day <= QDate(2025, 7, 31); day = day.addDays(1)) {
        if (day.dayOfWeek() > 5)
            continue;
        const std::int64_t worked = 8 * kHour + (day.day() % 7 - 3) * 7 * kMinute;
        const QDateTime begin(day, QTime(8, 0));
        const QByteArray from = begin.toString("yyyy-MM-dd HH:mm:ss").toLatin1();
        const QByteArray to = begin.addSecs(worked).toString("yyyy-MM-dd HH:mm:ss").toLatin1();
        rows.push_back(Event(ident, from.constData(), 1, worked));
        rows.push_back(Event(ident, to.constData(), kAus));
    }
    rows.push_back(Event(ident, "2024-05-31 22:00:00", 2, 4 * kHour));
    rows.push_back(Event(ident, "2024-06-01 02:00:00", kAus));
    rows.push_back(Event(ident, "2024-08-31 20:00:00", 2, 28 * kHour));
    rows.push_back(Event(ident, "2024-09-02 00:00:00", kAus));
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.start < b.start; });
    return rows;
}

// The person's months (balances, each day's figures and flags), 2025 by month and March 2025
// as the archive window reads it, with or without the archive's checkpoints.
inline QString CheckpointFigures(archive::Archive& archive, std::int32_t ident, bool checkpoints)
{
    worktime::TargetCalendar calendar;
    QString error;
    EXPECT_TRUE(calendar.load(archive, &error)) << error.toStdString();
    calendar.setToday(kCheckpointToday);
    worktime::WorktimeEvaluation evaluation(archive, calendar);
    evaluation.useCheckpoints(checkpoints);
    QStringList text;
    for (QDate month = kCheckpointFirst; month <= kCheckpointLast; month = month.addMonths(1)) {
        worktime::MonthSheet sheet;
        EXPECT_TRUE(evaluation.month(ident, "Anna", month.year(), month.month(), &sheet, &error)) << error.toStdString();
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
    EXPECT_TRUE(evaluation.periods(ident, QDate(2025, 1, 1), kCheckpointLast, records::SummaryPeriod::Month, &periods,
                                   &error));
    for (const worktime::TargetPeriod& p : periods)
        text << QString("%1 %2").arg(p.start.toString("MM.yyyy")).arg(p.balanceSeconds);
    worktime::PersonEvaluation person(QDate(2025, 3, 1), QDate(2025, 3, 31));
    EXPECT_TRUE(evaluation.person(ident, QDate(2025, 3, 1), QDate(2025, 3, 31), records::SummaryPeriod::Day, &person,
                                  &error));
    for (const worktime::TargetPeriod& p : person.periods)
        text << QString("%1 %2").arg(p.start.toString("dd.MM.yyyy")).arg(p.balanceSeconds);
    return text.join('\n');
}

// The months of `ident` with a checkpoint now.
inline std::vector<QDate> CheckpointMonths(archive::Archive& archive, std::int32_t ident)
{
    archive::BalanceCheckpoints::Balances balances;
    QString error;
    EXPECT_TRUE(archive::BalanceCheckpoints::Read(archive, ident, &balances, &error)) << error.toStdString();
    std::vector<QDate> months;
    for (const auto& [month, balance] : balances)
        months.push_back(month);
    return months;
}

// Every month from the first up to `last`.
inline std::vector<QDate> CheckpointMonthsUpTo(QDate last)
{
    std::vector<QDate> months;
    for (QDate month = kCheckpointFirst; month <= last; month = month.addMonths(1))
        months.push_back(month);
    return months;
}

} // namespace worktimetest
