#pragma once
// The texts a month sheet is shown with, the same on paper and in a spreadsheet: the month's
// name, an activity's title and the day's mark (the weekday is Weekdays's, durations are
// Hours's, the person is archive::PersonLabel's).
// QtCore only (header only), so a writer without Qt Gui uses it too.
#include "worktime/MonthSheet.h"

#include <QString>
#include <QStringList>

namespace worktime {

// "November 2026"; an invalid month gives only the year.
inline QString MonthTitle(int year, int month)
{
    static const char* const names[] = {"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
                                        "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
    if (month < 1 || month > 12)
        return QString::number(year);
    return QString::fromUtf8(names[month - 1]) + QLatin1Char(' ') + QString::number(year);
}

// An activity's column title: the key's name, or "F03" when the key has none.
inline QString ActivityTitle(const ActivityColumn& column)
{
    return column.name.isEmpty() ? QStringLiteral("F%1").arg(column.key, 2, 10, QLatin1Char('0')) : column.name;
}

// Why a day owes or credits what it does, from its DayMark bits: "Feiertag: <name>",
// "Betriebsferien" (with `companyName`: "Betriebsferien: <name>" where the name says more),
// "halber Arbeitstag" or "arbeitsfrei" (24 and 31 December as the office agreed), "Urlaub",
// "Krank".
inline QStringList ReasonParts(unsigned marks, const QString& holidayName, bool companyName)
{
    const QString company = QStringLiteral("Betriebsferien");
    QStringList parts;
    if (marks & PublicHoliday)
        parts << (holidayName.isEmpty() ? QStringLiteral("Feiertag") : QStringLiteral("Feiertag: ") + holidayName);
    if (marks & CompanyHoliday)
        parts << (companyName && !holidayName.isEmpty() && holidayName != company ? company + QStringLiteral(": ") + holidayName
                                                                                 : company);
    if (marks & HalfDay)
        parts << QStringLiteral("halber Arbeitstag");
    if (marks & DayOff)
        parts << QStringLiteral("arbeitsfrei");
    if (marks & Vacation)
        parts << QStringLiteral("Urlaub");
    if (marks & Sick)
        parts << QStringLiteral("Krank");
    return parts;
}

// ReasonParts with the company holiday's name, joined by ", "; empty for a plain day.
inline QString ReasonText(unsigned marks, const QString& holidayName)
{
    return ReasonParts(marks, holidayName, true).join(QStringLiteral(", "));
}

// The day's mark: ReasonText, and for a flagged day "prüfen" with the numbers of its notes
// ("prüfen (2, 3)"); several joined by ", ". `firstNote` is the number of the day's first
// reason; the day has day.flags.size() of them. A corrected day then says "korrigiert" with
// the numbers of its notes, day.corrections.size() of them after the flags' ("korrigiert (4)").
inline QString MarkText(const SheetDay& day, int firstNote)
{
    QStringList parts = ReasonParts(day.marks, day.holidayName, false);
    if ((day.marks & Flagged) || !day.flags.isEmpty()) {
        QStringList numbers;
        for (qsizetype i = 0; i < day.flags.size(); ++i)
            numbers << QString::number(firstNote + static_cast<int>(i));
        parts << (numbers.isEmpty() ? QStringLiteral("prüfen")
                                    : QStringLiteral("prüfen (%1)").arg(numbers.join(QStringLiteral(", "))));
    }
    if (!day.corrections.isEmpty()) {
        QStringList numbers;
        for (qsizetype i = 0; i < day.corrections.size(); ++i)
            numbers << QString::number(firstNote + static_cast<int>(day.flags.size() + i));
        parts << QStringLiteral("korrigiert (%1)").arg(numbers.join(QStringLiteral(", ")));
    }
    return parts.join(QStringLiteral(", "));
}

} // namespace worktime
