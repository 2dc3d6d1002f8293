#include "worktime/WorktimeEvaluation.h"

#include "WorktimeFixture.h"
#include "worktime/Hours.h"
#include "worktime/ShownFigures.h"

#include <QTemporaryDir>

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>

using namespace worktimetest;
using worktime::MonthSheet;
using worktime::SheetDay;

namespace {

QString hm(std::int64_t seconds) { return worktime::Hours::Text(seconds); }

// A today after every day the tests ask for, so that all of them owe.
const QDate kLater(2027, 6, 30);
QString timeText(const std::optional<QTime>& t) { return t ? t->toString("HH:mm") : QString("-"); }

class WorktimeEvaluationTest : public WorktimeFixture {
protected:
    void SetUp() override
    {
        WorktimeFixture::SetUp();
        QString error;
        // Mo-Do 8:00, Fr 6:00 from November on; from December on 4:00 Mo-Fr, which must not
        // change November.
        ASSERT_TRUE(book_.setPlan(7, {QDate(2026, 11, 1), {8 * kHour, 8 * kHour, 8 * kHour, 8 * kHour, 6 * kHour, 0, 0}},
                                  &error));
        ASSERT_TRUE(book_.setPlan(7, {QDate(2026, 12, 1), {4 * kHour, 4 * kHour, 4 * kHour, 4 * kHour, 4 * kHour, 0, 0}},
                                  &error));
        ASSERT_TRUE(book_.setSetting("land", "BY", &error));
        ASSERT_TRUE(book_.setCompanyHoliday(QDate(2026, 12, 24), "Betriebsferien", &error));
        ASSERT_TRUE(book_.setAbsence(7, QDate(2026, 11, 3), QDate(2026, 11, 3), "Krank", &error));
        ASSERT_TRUE(book_.setOpeningBalance(7, {QDate(2026, 11, 1), 90 * kMinute}, &error));
        store({
            // Mon 02.11.: 8:00-12:00 F1, break 12:00-12:30, 12:30-17:00 F2, "Aus".
            Event(7, "2026-11-02 08:00:00", 1, 4 * kHour), Event(7, "2026-11-02 12:00:00", kBreak),
            Event(7, "2026-11-02 12:30:00", 2, 4 * kHour + 30 * kMinute), Event(7, "2026-11-02 17:00:00", kAus),
            // Wed 04.11. 22:00 to Thu 01:00: a night's work, Wednesday's.
            Event(7, "2026-11-04 22:00:00", 1, 3 * kHour), Event(7, "2026-11-05 01:00:00", kAus),
            // Fri 06.11.: 11 hours.
            Event(7, "2026-11-06 07:00:00", 1, 11 * kHour), Event(7, "2026-11-06 18:00:00", kAus),
        });
    }
    MonthSheet month(int year, int month)
    {
        worktime::TargetCalendar calendar;
        QString error;
        EXPECT_TRUE(calendar.load(archive_, &error)) << error.toStdString();
        calendar.setToday(kLater);
        worktime::WorktimeEvaluation evaluation(archive_, calendar);
        MonthSheet sheet;
        EXPECT_TRUE(evaluation.month(7, "Anna", year, month, &sheet, &error)) << error.toStdString();
        return sheet;
    }
};

} // namespace

TEST_F(WorktimeEvaluationTest, EachDayOfAMonthAgainstItsTarget)
{
    const MonthSheet sheet = month(2026, 11);
    ASSERT_EQ(sheet.days.size(), 30u);
    const struct {
        int day;
        const char* first;
        const char* last;
        const char* breaks;
        const char* worked;
        const char* target;
        const char* credited;
        const char* difference;
        unsigned marks;
        const char* holiday;
    } cases[] = {
        {1, "-", "-", "0:00", "0:00", "0:00", "0:00", "0:00", worktime::PublicHoliday, "Allerheiligen"},
        {2, "08:00", "17:00", "0:30", "8:30", "8:00", "0:00", "0:30", 0, ""},
        {3, "-", "-", "0:00", "0:00", "8:00", "8:00", "0:00", worktime::Sick, ""},
        {4, "22:00", "01:00", "0:00", "3:00", "8:00", "0:00", "-5:00", 0, ""},
        {5, "-", "-", "0:00", "0:00", "8:00", "0:00", "-8:00", worktime::Flagged, ""}, // no record
        {6, "07:00", "18:00", "0:00", "11:00", "6:00", "0:00", "5:00", worktime::Flagged, ""},
        {7, "-", "-", "0:00", "0:00", "0:00", "0:00", "0:00", 0, ""},
        {9, "-", "-", "0:00", "0:00", "8:00", "0:00", "-8:00", worktime::Flagged, ""},
    };
    for (const auto& c : cases) {
        const SheetDay& d = sheet.days[static_cast<std::size_t>(c.day - 1)];
        EXPECT_EQ(d.date, QDate(2026, 11, c.day));
        EXPECT_EQ(timeText(d.firstStart), c.first) << c.day;
        EXPECT_EQ(timeText(d.lastEnd), c.last) << c.day;
        EXPECT_EQ(hm(d.breakSeconds), c.breaks) << c.day;
        EXPECT_EQ(hm(d.workedSeconds), c.worked) << c.day;
        EXPECT_EQ(hm(d.targetSeconds), c.target) << c.day;
        EXPECT_EQ(hm(d.creditedSeconds), c.credited) << c.day;
        EXPECT_EQ(hm(d.differenceSeconds), c.difference) << c.day;
        EXPECT_EQ(d.marks, c.marks) << c.day;
        EXPECT_EQ(d.holidayName, QString::fromUtf8(c.holiday)) << c.day;
    }
    // The keys with time, and each day's time per key.
    ASSERT_EQ(sheet.activities.size(), 2u);
    EXPECT_EQ(sheet.activities[0].key, 1);
    EXPECT_EQ(sheet.activities[1].name, "Taste 2");
    EXPECT_EQ(sheet.days[1].activitySeconds, (std::vector<std::int64_t>{4 * kHour, 4 * kHour + 30 * kMinute}));
    // 11:00 in one key event: over the limit, too little break, too long in a row.
    EXPECT_EQ(sheet.days[5].flags.size(), 3);
}

TEST_F(WorktimeEvaluationTest, TheBalanceRunsFromTheOpeningBalanceMonthToMonth)
{
    // November: 17 days of 8:00 and four Fridays of 6:00 = 160:00 owed; 22:30 worked, 8:00
    // credited for the Krank day: -129:30 on an opening +1:30.
    const MonthSheet november = month(2026, 11);
    EXPECT_EQ(hm(november.targetSeconds), "160:00");
    EXPECT_EQ(hm(november.workedSeconds), "22:30");
    EXPECT_EQ(hm(november.creditedSeconds), "8:00");
    EXPECT_EQ(hm(november.differenceSeconds), "-129:30");
    EXPECT_EQ(hm(november.balanceBeforeSeconds), "1:30");
    EXPECT_EQ(hm(november.balanceAfterSeconds), "-128:00");
    // December: 23 weekdays of 4:00, less 24.12. (company) and 25.12. (public) = 84:00.
    const MonthSheet december = month(2026, 12);
    EXPECT_EQ(hm(december.targetSeconds), "84:00");
    EXPECT_EQ(hm(december.balanceBeforeSeconds), "-128:00");
    EXPECT_EQ(hm(december.balanceAfterSeconds), "-212:00");
    EXPECT_EQ(december.days[23].holidayName, "Betriebsferien");
    EXPECT_EQ(december.days[23].marks, unsigned{worktime::CompanyHoliday});
    // October lies before the opening balance: its end is the opening balance.
    const MonthSheet october = month(2026, 10);
    EXPECT_EQ(hm(october.balanceAfterSeconds), "1:30");
    EXPECT_EQ(hm(october.targetSeconds), "0:00");
}

TEST_F(WorktimeEvaluationTest, WithoutAnOpeningBalanceItStartsAtZeroInTheFirstMonthWithRows)
{
    QString error;
    ASSERT_TRUE(book_.setPlan(8, {QDate(2026, 1, 1), {2 * kHour, 2 * kHour, 2 * kHour, 2 * kHour, 2 * kHour, 0, 0}}, &error));
    store({Event(8, "2026-10-30 08:00:00", 1, 3 * kHour), Event(8, "2026-10-30 11:00:00", kAus)});
    worktime::TargetCalendar calendar;
    ASSERT_TRUE(calendar.load(archive_, &error));
    calendar.setToday(kLater);
    worktime::WorktimeEvaluation evaluation(archive_, calendar);
    MonthSheet september, october, november;
    ASSERT_TRUE(evaluation.month(8, "", 2026, 9, &september, &error));
    ASSERT_TRUE(evaluation.month(8, "", 2026, 10, &october, &error));
    ASSERT_TRUE(evaluation.month(8, "", 2026, 11, &november, &error));
    // October 2026: 22 weekdays of 2:00 = 44:00 (3.10. is a Saturday), 3:00 worked: -41:00.
    EXPECT_EQ(hm(october.balanceBeforeSeconds), "0:00");
    EXPECT_EQ(hm(october.balanceAfterSeconds), "-41:00");
    EXPECT_EQ(hm(november.balanceBeforeSeconds), "-41:00");
    EXPECT_EQ(hm(september.balanceAfterSeconds), "0:00");
}

// A balance as of today: the days after today owe and credit nothing yet but keep their
// marks; today counts in full.
TEST_F(WorktimeEvaluationTest, DaysAfterTodayOweNothing)
{
    const struct {
        QDate today;
        const char* target;   // November's Soll
        const char* credited; // the Krank day 03.11.
        const char* after;    // November's Saldo, from +1:30 with 22:30 worked
    } cases[] = {
        {QDate(2026, 11, 2), "8:00", "0:00", "16:00"},   // the Krank day still to come
        {QDate(2026, 11, 3), "16:00", "8:00", "16:00"},  // today the Krank day
        {QDate(2026, 11, 30), "160:00", "8:00", "-128:00"},
        {QDate(2026, 10, 31), "0:00", "0:00", "24:00"},  // all of November to come
    };
    for (const auto& c : cases) {
        worktime::TargetCalendar calendar;
        QString error;
        ASSERT_TRUE(calendar.load(archive_, &error));
        calendar.setToday(c.today);
        MonthSheet sheet;
        ASSERT_TRUE(worktime::WorktimeEvaluation(archive_, calendar).month(7, "", 2026, 11, &sheet, &error));
        SCOPED_TRACE(c.today.toString().toStdString());
        EXPECT_EQ(hm(sheet.targetSeconds), c.target);
        EXPECT_EQ(hm(sheet.creditedSeconds), c.credited);
        EXPECT_EQ(hm(sheet.balanceAfterSeconds), c.after);
        EXPECT_EQ(sheet.days[2].marks, unsigned{worktime::Sick});
        EXPECT_EQ(sheet.days.size(), 30u);
    }
}

// What is shown adds up: a day's Differenz is its shown Ist + Gutschrift - Soll, a period's
// figures the sums of its days', each Saldo the one before plus the shown Differenz; so the
// Saldo at the end of November is the same per day, week or month, and November's timesheet
// carries in what October's showed as its end.
TEST_F(WorktimeEvaluationTest, ShownFiguresAddUpPerDayWeekAndMonth)
{
    for (const RoundingCase& c : RoundingCases()) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        archive::Archive archive;
        QString error;
        ASSERT_TRUE(archive.open(dir.path(), {}, &error)) << error.toStdString();
        archive::Archive::Stored stored;
        archive::WorktimeBook book(archive);
        ASSERT_TRUE(archive.store(RoundingRows(c), &stored, &error) && book.setPlan(9, FlagPlan(), &error) &&
                    book.setOpeningBalance(9, {QDate(2026, 10, 1), 30 * kMinute}, &error))
            << error.toStdString();
        worktime::TargetCalendar calendar;
        ASSERT_TRUE(calendar.load(archive, &error));
        calendar.setToday(kLater);
        worktime::WorktimeEvaluation evaluation(archive, calendar);
        const bool seconds = std::any_of(c.days.begin(), c.days.end(), [](const auto& d) { return d.second % 60 != 0; });

        std::vector<std::int64_t> ends; // the Saldo at the end of November, per day, week, month
        for (const auto by : {records::SummaryPeriod::Day, records::SummaryPeriod::Week, records::SummaryPeriod::Month}) {
            std::vector<worktime::TargetPeriod> periods;
            ASSERT_TRUE(evaluation.periods(9, QDate(2026, 10, 1), QDate(2026, 11, 30), by, &periods, &error));
            std::int64_t balance = 30 * kMinute;
            bool rounded = false;
            for (const worktime::TargetPeriod& p : periods) {
                EXPECT_EQ(p.shown.difference, p.shown.worked + p.shown.credited - p.shown.target) << p.start.toString().toStdString();
                EXPECT_EQ(p.balanceSeconds, balance + p.shown.difference * 60) << p.start.toString().toStdString();
                balance = p.balanceSeconds;
                rounded = rounded || p.rounded;
            }
            EXPECT_EQ(rounded, seconds);
            ends.push_back(balance);
        }
        EXPECT_EQ(ends, std::vector<std::int64_t>(3, ends.front()));

        MonthSheet october, november;
        ASSERT_TRUE(evaluation.month(9, "", 2026, 10, &october, &error));
        ASSERT_TRUE(evaluation.month(9, "", 2026, 11, &november, &error));
        const worktime::ShownMonth shownOctober = worktime::ShownFigures::OfMonth(october);
        const worktime::ShownMonth shown = worktime::ShownFigures::OfMonth(november);
        worktime::ShownAmounts sum;
        for (const worktime::ShownDay& day : shown.days) {
            EXPECT_EQ(day.amounts.difference, day.amounts.worked + day.amounts.credited - day.amounts.target);
            sum += day.amounts;
        }
        EXPECT_EQ(shown.sum.amounts, sum);
        EXPECT_EQ(shown.balanceBefore, shownOctober.balanceAfter);
        EXPECT_EQ(shown.balanceAfter, shown.balanceBefore + sum.difference);
        EXPECT_EQ(shown.balanceAfter * 60, ends.front());
        EXPECT_EQ(november.balanceAfterSeconds, ends.front());
        EXPECT_EQ(shown.rounded || shownOctober.rounded, seconds);
    }
}

// An absence credits what of the day's Soll its Ist (as shown) leaves: falling ill after
// 2:10 of work credits 5:50, so the day reads 8:00 either way. Urlaub on a day with work is
// flagged; a day whose work shows 0:00 has none to speak of.
TEST_F(WorktimeEvaluationTest, AnAbsenceCreditsWhatOfTheSollWasNotWorked)
{
    QString error;
    const struct {
        int day;           // November 2026, Mo-Do 8:00, Fr 6:00
        const char* kind;  // "Urlaub" or "Krank"
        std::int64_t worked;
        const char* credited;
        const char* difference; // as shown
        const char* flag;       // the flag's sentence, or none
    } cases[] = {
        {9, "Krank", 2 * kHour + 10 * kMinute, "5:50", "0:00", nullptr},
        {10, "Urlaub", 3 * kHour, "5:00", "0:00",
         "Urlaub an einem Tag mit 3:00 Std. Arbeitszeit: Gutgeschrieben wird nur, was an der Sollzeit fehlt."},
        {11, "Krank", 9 * kHour, "0:00", "1:00", nullptr},
        {12, "Urlaub", 8 * kHour - 29, "0:00", "0:00", // Ist 7:59:31 reads 8:00
         "Urlaub an einem Tag mit 8:00 Std. Arbeitszeit: Gutgeschrieben wird nur, was an der Sollzeit fehlt."},
        {13, "Urlaub", 20, "6:00", "0:00", nullptr}, // 20 s read 0:00
        {16, "Urlaub", 0, "8:00", "0:00", nullptr},
    };
    std::vector<archive::ArchiveRecord> rows;
    for (const auto& c : cases) {
        ASSERT_TRUE(book_.setAbsence(7, QDate(2026, 11, c.day), QDate(2026, 11, c.day), c.kind, &error));
        if (c.worked == 0)
            continue;
        const QDateTime start(QDate(2026, 11, c.day), QTime(8, 0));
        const QByteArray begin = start.toString("yyyy-MM-dd HH:mm:ss").toLatin1();
        const QByteArray end = start.addSecs(c.worked).toString("yyyy-MM-dd HH:mm:ss").toLatin1();
        rows.push_back(Event(7, begin.constData(), 1, c.worked));
        rows.push_back(Event(7, end.constData(), kAus));
    }
    store(rows);
    const MonthSheet sheet = month(2026, 11);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day);
        const SheetDay& d = sheet.days[static_cast<std::size_t>(c.day - 1)];
        EXPECT_EQ(d.workedSeconds, c.worked);
        EXPECT_EQ(hm(d.creditedSeconds), c.credited);
        EXPECT_EQ(hm(worktime::ShownFigures::OfDay(d).difference * 60), c.difference);
        // One key event a day: the breaks' own checks apart.
        const QStringList flags = d.flags.filter(QRegularExpression("^(?!.*§ 4 ArbZG)"));
        EXPECT_EQ(flags, c.flag ? QStringList{QString::fromUtf8(c.flag)} : QStringList());
    }
    // The week of the 9th credits 16:50 beside the Ist it shows; the check finds the two
    // Urlaub days with work.
    worktime::TargetCalendar calendar;
    ASSERT_TRUE(calendar.load(archive_, &error));
    calendar.setToday(kLater);
    worktime::WorktimeEvaluation evaluation(archive_, calendar);
    std::vector<worktime::TargetPeriod> periods;
    ASSERT_TRUE(evaluation.periods(7, QDate(2026, 11, 9), QDate(2026, 11, 15), records::SummaryPeriod::Week, &periods,
                                   &error));
    ASSERT_EQ(periods.size(), 1u);
    EXPECT_EQ(periods[0].shown.credited, 16 * 60 + 50);
    EXPECT_EQ(periods[0].shown.worked, 2 * 60 + 10 + 3 * 60 + 9 * 60 + 8 * 60);
    archive::ArchiveFilter filter;
    filter.from = QDate(2026, 11, 9);
    filter.to = QDate(2026, 11, 16);
    std::vector<worktime::FlaggedDay> flagged;
    ASSERT_TRUE(evaluation.check(filter, &flagged, &error));
    QStringList days;
    for (const worktime::FlaggedDay& f : flagged)
        if (!f.reason.contains("§ 4 ArbZG"))
            days << f.date.toString("dd.");
    EXPECT_EQ(days.join(' '), "10. 12.");
}
