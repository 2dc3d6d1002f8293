#include "timesheet/SheetTable.h"

#include "worktime/SheetText.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace timesheet {

namespace {

// A name of several words, longer than a duration's cell, in two lines split at the blank
// nearest its middle; else in one (the first line empty).
std::pair<QString, QString> TwoLines(const QString& name)
{
    constexpr qsizetype kOneLine = 12;
    if (name.size() <= kOneLine)
        return {QString(), name};
    qsizetype best = -1;
    for (qsizetype i = 0; i < name.size(); ++i)
        if (name[i] == QLatin1Char(' ') && (best < 0 || std::abs(name.size() / 2 - i) < std::abs(name.size() / 2 - best)))
            best = i;
    if (best < 0)
        return {QString(), name};
    return {name.left(best), name.mid(best + 1)};
}

// A day's duration cell: empty for none.
QString cell(std::int64_t seconds) { return seconds == 0 ? QString() : HoursMinutes(seconds); }

} // namespace

SheetTable SheetTable::Of(const worktime::MonthSheet& sheet)
{
    SheetTable t;
    const bool credited =
        sheet.creditedSeconds != 0 || std::any_of(sheet.days.begin(), sheet.days.end(),
                                                  [](const worktime::SheetDay& d) { return d.creditedSeconds != 0; });
    QStringList keys;
    QStringList firstLines;
    const auto column = [&](const QString& key, const QString& title, bool left) {
        const auto [first, second] = TwoLines(title);
        keys << key;
        firstLines << first;
        t.titles << second;
        t.left.push_back(left);
    };
    column({}, QStringLiteral("Tag"), true);
    column({}, QStringLiteral("Datum"), true);
    column({}, QStringLiteral("Beginn"), false);
    column({}, QStringLiteral("Ende"), false);
    column({}, QStringLiteral("Pause"), false);
    for (const worktime::ActivityColumn& a : sheet.activities)
        column(a.name.isEmpty() ? QString() : QStringLiteral("F%1").arg(a.key, 2, 10, QLatin1Char('0')),
               ActivityTitle(a), false);
    column({}, QStringLiteral("Ist"), false);
    column({}, QStringLiteral("Soll"), false);
    if (credited)
        column({}, QStringLiteral("Gutschrift"), false);
    column({}, QStringLiteral("Differenz"), false);
    column({}, QStringLiteral("Vermerk"), true);

    t.header.push_back(keys);
    if (std::any_of(firstLines.begin(), firstLines.end(), [](const QString& l) { return !l.isEmpty(); }))
        t.header.push_back(firstLines);
    t.header.push_back(t.titles);

    const std::size_t activities = sheet.activities.size();
    std::int64_t breaks = 0;
    std::vector<std::int64_t> perActivity(activities, 0);
    const auto note = [&](std::int64_t seconds) { t.rounded = t.rounded || RoundedToMinute(seconds); };
    for (const worktime::SheetDay& day : sheet.days) {
        QStringList row;
        row << WeekdayShort(day.date) << day.date.toString(QStringLiteral("dd.MM."));
        row << (day.firstStart ? day.firstStart->toString(QStringLiteral("HH:mm")) : QString());
        row << (day.lastEnd ? day.lastEnd->toString(QStringLiteral("HH:mm")) : QString());
        row << cell(day.breakSeconds);
        breaks += day.breakSeconds;
        note(day.breakSeconds);
        for (std::size_t a = 0; a < activities; ++a) {
            const std::int64_t s = a < day.activitySeconds.size() ? day.activitySeconds[a] : 0;
            row << cell(s);
            perActivity[a] += s;
            note(s);
        }
        row << cell(day.workedSeconds) << cell(day.targetSeconds);
        if (credited)
            row << cell(day.creditedSeconds);
        const bool counts = day.workedSeconds != 0 || day.targetSeconds != 0 || day.creditedSeconds != 0;
        row << (counts ? SignedHoursMinutes(day.differenceSeconds) : QString());
        for (const std::int64_t s : {day.workedSeconds, day.targetSeconds, day.creditedSeconds, day.differenceSeconds})
            note(s);
        row << MarkText(day, static_cast<int>(t.notes.size()) + 1);
        for (const QString& reason : day.flags)
            t.notes << QStringLiteral("(%1) %2: %3")
                           .arg(t.notes.size() + 1)
                           .arg(day.date.toString(QStringLiteral("dd.MM.yyyy")), reason);
        t.days.push_back(row);
        t.weekend.push_back(day.date.isValid() && day.date.dayOfWeek() >= 6);
    }
    t.totals << QStringLiteral("Summe") << QString() << QString() << QString() << HoursMinutes(breaks);
    for (const std::int64_t s : perActivity)
        t.totals << HoursMinutes(s);
    t.totals << HoursMinutes(sheet.workedSeconds) << HoursMinutes(sheet.targetSeconds);
    if (credited)
        t.totals << HoursMinutes(sheet.creditedSeconds);
    t.totals << SignedHoursMinutes(sheet.differenceSeconds) << QString();
    for (const std::int64_t s : {sheet.workedSeconds, sheet.targetSeconds, sheet.creditedSeconds,
                                 sheet.differenceSeconds, sheet.balanceBeforeSeconds, sheet.balanceAfterSeconds})
        note(s);
    return t;
}

} // namespace timesheet
