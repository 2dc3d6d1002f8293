#pragma once
// Month sheets made by hand for the tests of what lays them out (timesheet PDF, spreadsheet).
// The figures the tests expect are summed by hand in their comments here, never computed
// from these builders.
#include "worktime/MonthSheet.h"

#include <QDate>
#include <QTime>

#include <cstdint>
#include <optional>
#include <vector>

namespace hltest {

constexpr std::int64_t Hm(int hours, int minutes) { return hours * 3600LL + minutes * 60LL; }

// One day as a test writes it down; a day's difference is worked + credited - target.
struct DaySpec {
    int day;
    const char* start; // "HH:mm" or nullptr
    const char* end;
    std::int64_t breakSeconds;
    std::vector<std::int64_t> activities;
    std::int64_t target;
    std::int64_t credited = 0;
    unsigned marks = worktime::NoMark;
    const char* holiday = "";
    QStringList flags = {};
};

inline worktime::SheetDay MakeDay(int year, int month, const DaySpec& s, std::size_t activities)
{
    worktime::SheetDay d;
    d.date = QDate(year, month, s.day);
    if (s.start)
        d.firstStart = QTime::fromString(QString::fromLatin1(s.start), QStringLiteral("HH:mm"));
    if (s.end)
        d.lastEnd = QTime::fromString(QString::fromLatin1(s.end), QStringLiteral("HH:mm"));
    d.breakSeconds = s.breakSeconds;
    d.activitySeconds = s.activities;
    d.activitySeconds.resize(activities, 0);
    for (const std::int64_t a : d.activitySeconds)
        d.workedSeconds += a;
    d.targetSeconds = s.target;
    d.creditedSeconds = s.credited;
    d.differenceSeconds = d.workedSeconds + d.creditedSeconds - d.targetSeconds;
    d.marks = s.marks | (s.flags.isEmpty() ? 0u : unsigned(worktime::Flagged));
    d.holidayName = QString::fromUtf8(s.holiday);
    d.flags = s.flags;
    return d;
}

// A month of `specs` (days not listed: nothing worked, no target), the totals summed.
inline worktime::MonthSheet MakeSheet(const QString& person, int ident, int year, int month,
                                      std::vector<worktime::ActivityColumn> activities,
                                      const std::vector<DaySpec>& specs, std::int64_t balanceBefore)
{
    worktime::MonthSheet m;
    m.officeName = QStringLiteral("Schreinerei Holzwurm GmbH");
    m.personName = person;
    m.ident = ident;
    m.year = year;
    m.month = month;
    m.activities = std::move(activities);
    const QDate first(year, month, 1);
    for (int day = 1; day <= first.daysInMonth(); ++day) {
        DaySpec spec{day, nullptr, nullptr, 0, {}, 0};
        for (const DaySpec& s : specs)
            if (s.day == day)
                spec = s;
        m.days.push_back(MakeDay(year, month, spec, m.activities.size()));
        const worktime::SheetDay& d = m.days.back();
        m.workedSeconds += d.workedSeconds;
        m.targetSeconds += d.targetSeconds;
        m.creditedSeconds += d.creditedSeconds;
        m.differenceSeconds += d.differenceSeconds;
    }
    m.balanceBeforeSeconds = balanceBefore;
    m.balanceAfterSeconds = balanceBefore + m.differenceSeconds;
    return m;
}

// Erika Muster, November 2026 (the 1st a Sunday), "Büro" (F01) and "Montage" (F03); plan
// Mo-Do 8:00, Fr 6:00; the 18th a holiday, the 5th Urlaub, the 20th Krank, the 6th and the
// 24th flagged. The other weekdays: 07:30-16:00, 0:30 break, Büro 8:00 (Fr 07:30-14:00, 6:00).
//   Soll: 16 Mo-Do x 8:00 + 4 Fr x 6:00 = 152:00
//   Ist: 11 plain Mo-Do x 8:00 + 2 plain Fr x 6:00 = 100:00, + 8:00 + 10:00 + 4:00 + 2:15 +
//        12:00 = 136:15 (Büro 126:15, Montage 10:00); Gutschrift 8:00 + 6:00 = 14:00
//   Pause: 13 x 0:30 + 0:45 + 0:30 + 0:30 = 8:15
//   Differenz: 136:15 + 14:00 - 152:00 = -1:45; Saldo +10:00 -> +8:15
inline worktime::MonthSheet ErikaNovember()
{
    std::vector<DaySpec> days;
    const QDate first(2026, 11, 1);
    for (int day = 1; day <= 30; ++day) {
        const int weekday = first.addDays(day - 1).dayOfWeek();
        if (weekday <= 4)
            days.push_back({day, "07:30", "16:00", Hm(0, 30), {Hm(8, 0)}, Hm(8, 0)});
        else if (weekday == 5)
            days.push_back({day, "07:30", "14:00", Hm(0, 30), {Hm(6, 0)}, Hm(6, 0)});
    }
    const std::vector<DaySpec> special = {
        {2, "07:30", "16:15", Hm(0, 45), {Hm(5, 0), Hm(3, 0)}, Hm(8, 0)},
        {3, "07:00", "17:30", Hm(0, 30), {Hm(9, 0), Hm(1, 0)}, Hm(8, 0)},
        {4, "08:00", "12:00", 0, {Hm(4, 0)}, Hm(8, 0)},
        {5, nullptr, nullptr, 0, {}, Hm(8, 0), Hm(8, 0), worktime::Vacation},
        {6, "07:00", nullptr, 0, {Hm(2, 15)}, Hm(6, 0), 0, worktime::NoMark, "",
         {QStringLiteral("Der Tag hat kein „Aus“.")}},
        {18, nullptr, nullptr, 0, {}, 0, 0, worktime::PublicHoliday, "Buß- und Bettag"},
        {20, nullptr, nullptr, 0, {}, Hm(6, 0), Hm(6, 0), worktime::Sick},
        {24, "06:00", "18:30", Hm(0, 30), {Hm(6, 0), Hm(6, 0)}, Hm(8, 0), 0, worktime::NoMark, "",
         {QStringLiteral("Mehr als 10 Stunden Arbeit."), QStringLiteral("Ruhezeit unter 11 Stunden.")}},
    };
    for (const DaySpec& s : special)
        for (DaySpec& d : days)
            if (d.day == s.day)
                d = s;
    return MakeSheet(QStringLiteral("Erika Muster"), 12, 2026, 11,
                     {{1, QStringLiteral("Büro")}, {3, QStringLiteral("Montage")}}, days, Hm(10, 0));
}

// Max Beispiel (ident 7), November 2026, one key without a name (F02); plan Mo 8:00.
//   Mondays 2, 9, 16, 23, 30: Soll 5 x 8:00 = 40:00; Ist 8:30 + 8:00 + 7:45 + 8:00 + 8:00 = 40:15
//   Differenz +0:15; Saldo -2:30 -> -2:15
inline worktime::MonthSheet MaxNovember()
{
    return MakeSheet(QStringLiteral("Max Beispiel"), 7, 2026, 11, {{2, QString()}},
                     {
                         {2, "07:00", "16:00", Hm(0, 30), {Hm(8, 30)}, Hm(8, 0)},
                         {9, "07:00", "15:30", Hm(0, 30), {Hm(8, 0)}, Hm(8, 0)},
                         {16, "07:00", "15:15", Hm(0, 30), {Hm(7, 45)}, Hm(8, 0)},
                         {23, "07:00", "15:30", Hm(0, 30), {Hm(8, 0)}, Hm(8, 0)},
                         {30, "07:00", "15:30", Hm(0, 30), {Hm(8, 0)}, Hm(8, 0)},
                     },
                     -Hm(2, 30));
}

// Max Beispiel's November with seconds that the minute rounds apart (plan Mo 8:00, opening
// +1:00), "Büro" and "Montage"; each day's Ist its exact seconds rounded once, its
// activities that Ist distributed (the largest rest first, the earlier key among equal
// ones), the difference from the shown Ist and Soll:
//   02.11. Büro 8:00:29 -> 8:00, Ist 8:00, 0:00; Pause 0:30:30 -> 0:31
//   09.11. Büro 4:00:15, Montage 4:00:15: Ist 8:00:30 -> 8:01, Büro 4:01, Montage 4:00,
//          +0:01; Pause 0:29:30 -> 0:30
//   16.11. Büro 7:59:30 -> 8:00, 0:00 (the exact -0:00:30 would read -0:01)
//   23.11. and 30.11. Büro 5:25:45 -> 5:26, -2:34 each
//   Summe: Pause 2:31 (exact 2:30), Büro 30:53, Montage 4:00, Ist 34:53, Soll 40:00,
//   Differenz -5:07; Saldo +1:00 -> -4:07
inline worktime::MonthSheet RoundingNovember()
{
    return MakeSheet(QStringLiteral("Max Beispiel"), 7, 2026, 11,
                     {{2, QStringLiteral("Büro")}, {3, QStringLiteral("Montage")}},
                     {
                         {2, "07:00", "15:31", Hm(0, 30) + 30, {Hm(8, 0) + 29}, Hm(8, 0)},
                         {9, "07:00", "15:31", Hm(0, 30) - 30, {Hm(4, 0) + 15, Hm(4, 0) + 15}, Hm(8, 0)},
                         {16, "07:00", "15:30", Hm(0, 30), {Hm(8, 0) - 30}, Hm(8, 0)},
                         {23, "07:00", "12:56", Hm(0, 30), {Hm(5, 25) + 45}, Hm(8, 0)},
                         {30, "07:00", "12:56", Hm(0, 30), {Hm(5, 25) + 45}, Hm(8, 0)},
                     },
                     Hm(1, 0));
}

// A month of 31 days with eight activities, long names among them, every day worked:
// activity k (1..8) takes k x 0:07 a day, so its month is 31 x k x 0:07 (k=1: 3:37 .. k=8: 28:56).
inline worktime::MonthSheet WideDecember()
{
    std::vector<worktime::ActivityColumn> columns = {
        {1, QStringLiteral("Büro")},
        {2, QStringLiteral("Qualitätssicherung Endmontage")},
        {4, QStringLiteral("Werkstatt")},
        {5, QStringLiteral("Kundendienst Außentermine")},
        {7, QStringLiteral("Fahrt")},
        {9, QStringLiteral("Schulung und Weiterbildung")},
        {12, QStringLiteral("Lager")},
        {20, QStringLiteral("Reparaturannahme")},
    };
    std::vector<DaySpec> days;
    for (int day = 1; day <= 31; ++day) {
        std::vector<std::int64_t> activities;
        for (int k = 1; k <= 8; ++k)
            activities.push_back(Hm(0, 7 * k));
        days.push_back({day, "07:00", "12:15", Hm(0, 3), activities, Hm(4, 0)});
    }
    return MakeSheet(QStringLiteral("Bartholomäus Langname-Mustermann"), 1234, 2026, 12, columns, days, 0);
}

} // namespace hltest
