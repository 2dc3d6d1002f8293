#pragma once
// The texts a month sheet is shown with, the same on paper and in a spreadsheet: the month's
// name, the weekday, durations in hours and minutes, the person and the day's mark.
// QtCore only (header only), so a writer without Qt Gui uses it too.
#include "worktime/MonthSheet.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdlib>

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

// "Mo" .. "So"; empty for an invalid date.
inline QString WeekdayShort(QDate date)
{
    static const char* const names[] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
    return date.isValid() ? QString::fromLatin1(names[date.dayOfWeek() - 1]) : QString();
}

// "h:mm" of the magnitude of `seconds`, rounded to the nearest minute (30 s up).
inline QString HoursMinutes(std::int64_t seconds)
{
    const std::uint64_t magnitude =
        seconds < 0 ? 0 - static_cast<std::uint64_t>(seconds) : static_cast<std::uint64_t>(seconds);
    const std::uint64_t minutes = (magnitude + 30) / 60;
    return QStringLiteral("%1:%2").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// A difference or balance: "+1:30", "-0:45"; "0:00" when it rounds to no minute.
inline QString SignedHoursMinutes(std::int64_t seconds)
{
    const QString text = HoursMinutes(seconds);
    if (text == QLatin1String("0:00"))
        return text;
    return (seconds < 0 ? QLatin1Char('-') : QLatin1Char('+')) + text;
}

// "Erika Muster (Ident-Nummer 12)"; without a name "Ident-Nummer 12".
inline QString PersonTitle(const MonthSheet& sheet)
{
    const QString ident = QStringLiteral("Ident-Nummer %1").arg(sheet.ident);
    return sheet.personName.isEmpty() ? ident : QStringLiteral("%1 (%2)").arg(sheet.personName, ident);
}

// An activity's column title: the key's name, or "F03" when the key has none.
inline QString ActivityTitle(const ActivityColumn& column)
{
    return column.name.isEmpty() ? QStringLiteral("F%1").arg(column.key, 2, 10, QLatin1Char('0')) : column.name;
}

// The day's mark: "Feiertag: <name>", "Betriebsferien", "Urlaub", "Krank", and for a flagged
// day "prüfen" with the numbers of its notes ("prüfen (2, 3)"); several joined by ", ".
// `firstNote` is the number of the day's first reason; the day has day.flags.size() of them.
inline QString MarkText(const SheetDay& day, int firstNote)
{
    QStringList parts;
    if (day.marks & PublicHoliday)
        parts << (day.holidayName.isEmpty() ? QStringLiteral("Feiertag")
                                            : QStringLiteral("Feiertag: ") + day.holidayName);
    if (day.marks & CompanyHoliday)
        parts << QStringLiteral("Betriebsferien");
    if (day.marks & Vacation)
        parts << QStringLiteral("Urlaub");
    if (day.marks & Sick)
        parts << QStringLiteral("Krank");
    if ((day.marks & Flagged) || !day.flags.isEmpty()) {
        QStringList numbers;
        for (qsizetype i = 0; i < day.flags.size(); ++i)
            numbers << QString::number(firstNote + static_cast<int>(i));
        parts << (numbers.isEmpty() ? QStringLiteral("prüfen")
                                    : QStringLiteral("prüfen (%1)").arg(numbers.join(QStringLiteral(", "))));
    }
    return parts.join(QStringLiteral(", "));
}

} // namespace worktime
