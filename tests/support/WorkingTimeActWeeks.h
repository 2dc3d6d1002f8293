#pragma once
// Four weeks of ident 9 (Mo-Fr 8:00, no Bundesland: the holidays of all Germany), Sunday
// 03.05. to Saturday 30.05.2026, with one day of each kind the Working Hours Act checks
// flag and a clean last week, each day's key times and breaks written as spans:
//   Tue 05.05. 6:40 of work with a break of 0:20
//   Wed 06.05. 6:30 of work in a row (its break of 0:30 comes after)
//   Sat 09.05. the average over the week rises above 8:00 (49:10 over 6 workdays)
//   Sun 10.05. work on a Sunday, one too many
// The office's settings make four weeks show what the law's take months to: the average
// over 1 week (the law: 24) and 52 free Sundays a year (the law: 15).
//   Thu 14.05. work on a public holiday (Christi Himmelfahrt)
//   Wed 20.05. 10:30 of work; Fri 22.05. begun 10:30 after Thursday's end
//   Sat 23.05. the 14th day since the Sunday worked: no workday in between was off
//   Tue 26.05. to Sun 31.05.: nothing to flag (Pfingstmontag and the weekend off)
#include "archive/Archive.h"
#include "archive/WorktimeBook.h"
#include "worktime/WorktimeRules.h"
#include "WorktimeRows.h"

#include <utility>
#include <vector>

namespace worktimetest {

struct ActFlag {
    QDate date;
    const char* says; // a part of its reason
};

inline std::vector<std::pair<QDate, const char*>> ActWeekSpans()
{
    const auto d = [](int day) { return QDate(2026, 5, day); };
    const char* day8 = "08:00-12:00 12:30-16:30";
    const char* day10 = "07:00-12:00 12:45-17:45";
    return {
        {d(4), day8},           {d(5), "08:00-12:00 12:20-15:00"}, {d(6), "07:00-13:30 14:00-15:00"},
        {d(7), day10},          {d(8), day10},                     {d(9), "07:00-12:00 12:45-14:45"},
        {d(10), "09:00-13:00"}, {d(11), day8},                     {d(12), day8},
        {d(13), day8},          {d(14), "08:00-12:00"},            {d(15), day8},
        {d(16), "08:00-12:00"}, {d(18), day8},                     {d(19), day8},
        {d(20), "07:00-12:00 12:45-18:15"}, {d(21), day8},         {d(22), "03:00-07:00 07:30-11:30"},
        {d(23), "08:00-12:00"}, {d(26), day8},                     {d(27), day8},
        {d(28), day8},          {d(29), day8},
    };
}

// What the checks say of them, in date order.
inline std::vector<ActFlag> ActWeekFlags()
{
    const auto d = [](int day) { return QDate(2026, 5, day); };
    return {
        {d(5), "Zu wenig Pause nach § 4 ArbZG: 6:40 Std. Arbeit, nur 0:20 Std. Pause (mindestens 0:30 Std."},
        {d(6), "Mehr als 6:00 Std. Arbeit am Stück ohne Pause (§ 4 ArbZG): 6:30 Std. von 07:00 bis 13:30 Uhr"},
        {d(9), "Im Durchschnitt mehr als 8:00 Std. je Werktag (§ 3 ArbZG): 8:12 Std. in der Woche bis zu diesem "
               "Tag (6 Werktage von Montag bis Samstag, zusammen 49:10 Std.)."},
        {d(10), "Arbeit an einem Sonntag (§ 9 ArbZG): 4:00 Std."},
        {d(10), "Weniger als 52 freie Sonntage im Jahr 2026 (§ 11 ArbZG): Dies ist der 1. Sonntag mit Arbeit"},
        {d(14), "Arbeit an einem gesetzlichen Feiertag (§ 9 ArbZG): 4:00 Std."},
        {d(20), "Mehr als 10 Stunden Arbeitszeit: 10:30 Std."},
        {d(22), "Ruhezeit von nur 10:30 Std. seit dem Arbeitsende am Vortag um 16:30 Uhr (mindestens 11 Std.)."},
        {d(23), "Kein Ersatzruhetag für die Arbeit am Sonntag, dem 10.05.2026 (§ 11 ArbZG)"},
    };
}

// Stores the weeks with ident 9's plan and the office's settings; false with *error.
inline bool StoreActWeeks(archive::Archive& archive, QString* error)
{
    std::vector<archive::ArchiveRecord> rows;
    for (const auto& [date, spans] : ActWeekSpans())
        for (archive::ArchiveRecord& r : SpanRows(date, QString::fromLatin1(spans)))
            rows.push_back(std::move(r));
    archive::Archive::Stored stored;
    archive::WorktimeBook book(archive);
    return archive.store(rows, &stored, error) && book.setPlan(9, FlagPlan(), error) &&
           worktime::WorktimeRules::Store(book, QStringLiteral("freie-sonntage"), QStringLiteral("52"), error) &&
           worktime::WorktimeRules::Store(book, QStringLiteral("durchschnitt-wochen"), QStringLiteral("1"), error);
}

} // namespace worktimetest
