#include "worktime/MonthSheet.h"
#include "worktime/SheetText.h"
#include "worktime/TargetCalendar.h"

#include <gtest/gtest.h>

using worktime::EveRule;
using worktime::TargetCalendar;

namespace {

constexpr std::int64_t kHour = 3600;

// A plan of 7:45 on Monday to Friday and 4:00 on Saturday from 2020 on, counted up to 2030.
TargetCalendar calendarOf(EveRule eve, const QString& land = QStringLiteral("NW"), const QString& region = QString())
{
    TargetCalendar calendar;
    calendar.setPlans({{7, {archive::WeekPlan{{2020, 1, 1}, {7 * kHour + 45 * 60, 7 * kHour + 45 * 60, 7 * kHour + 45 * 60,
                                                             7 * kHour + 45 * 60, 7 * kHour + 45 * 60, 4 * kHour, 0}}}}});
    calendar.setLand(land);
    calendar.setRegion(region);
    calendar.setEve(eve);
    calendar.setToday({2030, 12, 31});
    return calendar;
}

} // namespace

TEST(TargetCalendarTest, TheEvesOweAsTheOfficeAgreed)
{
    // 24.12.2026 is a Thursday, 31.12.2026 a Thursday, 24.12.2027 a Friday, 31.12.2022 a
    // Saturday, 24.12.2023 a Sunday; 23.12.2026 a Wednesday owes in full under every rule. A
    // day whose target the rule lowered says so; one the plan owed nothing does not.
    const struct {
        QDate date;
        EveRule eve;
        std::int64_t target;
        const char* why;
    } cases[] = {
        {{2026, 12, 24}, EveRule::Full, 7 * kHour + 45 * 60, ""},
        {{2026, 12, 24}, EveRule::Half, 3 * kHour + 52 * 60, "halber Arbeitstag"},
        {{2026, 12, 24}, EveRule::Off, 0, "arbeitsfrei"},
        {{2026, 12, 31}, EveRule::Half, 3 * kHour + 52 * 60, "halber Arbeitstag"},
        {{2027, 12, 24}, EveRule::Off, 0, "arbeitsfrei"},
        {{2022, 12, 31}, EveRule::Half, 2 * kHour, "halber Arbeitstag"},
        {{2023, 12, 24}, EveRule::Half, 0, ""},
        {{2026, 12, 23}, EveRule::Half, 7 * kHour + 45 * 60, ""},
        {{2026, 12, 23}, EveRule::Off, 7 * kHour + 45 * 60, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString() + ' ' + TargetCalendar::EveWord(c.eve).toStdString());
        const worktime::TargetDay day = calendarOf(c.eve).day(7, c.date, 0);
        EXPECT_EQ(day.targetSeconds, c.target);
        EXPECT_EQ(worktime::ReasonText(day.marks, day.holidayName).toStdString(), c.why);
    }
}

TEST(TargetCalendarTest, TheEveRuleIsReadFromItsWord)
{
    EXPECT_EQ(TargetCalendar::EveRuleOf(QStringLiteral("half")), EveRule::Half);
    EXPECT_EQ(TargetCalendar::EveRuleOf(QStringLiteral("off")), EveRule::Off);
    EXPECT_EQ(TargetCalendar::EveRuleOf(QString()), EveRule::Full);
}

TEST(TargetCalendarTest, TheRegionsHolidaysOweNothing)
{
    // Fronleichnam 2026 is on 04.06.2026, a Thursday: a workday in Sachsen, a holiday in Crostwitz.
    const QDate corpusChristi(2026, 6, 4);
    EXPECT_EQ(calendarOf(EveRule::Full, QStringLiteral("SN")).day(7, corpusChristi, 0).targetSeconds, 7 * kHour + 45 * 60);
    const worktime::TargetDay crostwitz =
        calendarOf(EveRule::Full, QStringLiteral("SN"), QStringLiteral("Crostwitz")).day(7, corpusChristi, 0);
    EXPECT_EQ(crostwitz.targetSeconds, 0);
    EXPECT_EQ(crostwitz.marks, unsigned(worktime::PublicHoliday));
    EXPECT_EQ(crostwitz.holidayName, QStringLiteral("Fronleichnam"));
    // Mariä Himmelfahrt 2025 on a Friday: a holiday in Bayern but not in its communities
    // without a Catholic majority.
    EXPECT_EQ(calendarOf(EveRule::Full, QStringLiteral("BY")).day(7, {2025, 8, 15}, 0).targetSeconds, 0);
    EXPECT_EQ(calendarOf(EveRule::Full, QStringLiteral("BY"), QStringLiteral("Gemeinde ohne katholische Mehrheit"))
                  .day(7, {2025, 8, 15}, 0)
                  .targetSeconds,
              7 * kHour + 45 * 60);
}
