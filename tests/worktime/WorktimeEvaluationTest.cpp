#include "worktime/WorktimeEvaluation.h"

#include "WorktimeFixture.h"
#include "worktime/Hours.h"

#include <gtest/gtest.h>

using namespace worktimetest;
using worktime::MonthSheet;
using worktime::SheetDay;

namespace {

QString hm(std::int64_t seconds) { return worktime::Hours::Text(seconds); }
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
            // Wed 04.11. 22:00 to Thu 01:00: cut at midnight.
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
        {4, "22:00", "01:00", "0:00", "2:00", "8:00", "0:00", "-6:00", 0, ""},
        {5, "00:00", "-", "0:00", "1:00", "8:00", "0:00", "-7:00", 0, ""},
        {6, "07:00", "18:00", "0:00", "11:00", "6:00", "0:00", "5:00", worktime::Flagged, ""},
        {7, "-", "-", "0:00", "0:00", "0:00", "0:00", "0:00", 0, ""},
        {9, "-", "-", "0:00", "0:00", "8:00", "0:00", "-8:00", 0, ""},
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
    EXPECT_EQ(sheet.days[5].flags.size(), 1);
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

TEST(HoursTest, TextAndParse)
{
    const struct {
        std::int64_t seconds;
        const char* text;
    } texts[] = {{0, "0:00"}, {29, "0:00"}, {30, "0:01"}, {8 * 3600, "8:00"}, {-90 * 60, "-1:30"}, {-29, "0:00"},
                 {125 * 3600 + 5 * 60, "125:05"}};
    for (const auto& c : texts)
        EXPECT_EQ(worktime::Hours::Text(c.seconds), c.text) << c.seconds;
    const struct {
        const char* text;
        bool ok;
        std::int64_t seconds;
    } parses[] = {{"8:00", true, 8 * 3600}, {"8", true, 8 * 3600}, {"-1:30", true, -90 * 60}, {"0:05", true, 300},
                  {"8:60", false, 0},       {"8:5", false, 0},      {"", false, 0},           {"8h", false, 0},
                  {"1:30:00", false, 0}};
    for (const auto& c : parses) {
        std::int64_t seconds = -1;
        EXPECT_EQ(worktime::Hours::Parse(c.text, &seconds), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(seconds, c.seconds) << c.text;
        }
    }
}
