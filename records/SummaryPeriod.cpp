/*
 * Maps a day to the first day of its period, names periods for column labels and for the user, and
 * parses the period words.
 */
#include "records/SummaryPeriod.h"

namespace records {

QDate PeriodStart(QDate day, SummaryPeriod kind)
{
    switch (kind) {
    case SummaryPeriod::Day: return day;
    // dayOfWeek runs from Monday 1 to Sunday 7. Sunday 13.12.2026 moves back 6 days to Monday
    // 07.12.2026.
    case SummaryPeriod::Week: return day.addDays(1 - day.dayOfWeek());
    case SummaryPeriod::Month: return QDate(day.year(), day.month(), 1);
    }
    // Reached only by a value outside the enum's three.
    return day;
}

QString PeriodLabel(QDate start, SummaryPeriod kind)
{
    switch (kind) {
    case SummaryPeriod::Day: return start.toString(QStringLiteral("dd.MM.yyyy"));
    case SummaryPeriod::Week: {
        int year = 0;
        // weekNumber writes the ISO year into `year`, and that year can differ from start.year()
        // at the turn of a year.
        const int week = start.weekNumber(&year);
        return QStringLiteral("KW %1/%2").arg(week, 2, 10, QLatin1Char('0')).arg(year);
    }
    case SummaryPeriod::Month: return start.toString(QStringLiteral("MM.yyyy"));
    }
    return {};
}

std::optional<SummaryPeriod> PeriodFromWord(const QString& word)
{
    // The comparison is case-sensitive, so "Day" gives none.
    if (word == QLatin1String("day"))
        return SummaryPeriod::Day;
    if (word == QLatin1String("week"))
        return SummaryPeriod::Week;
    if (word == QLatin1String("month"))
        return SummaryPeriod::Month;
    return std::nullopt;
}

QString PeriodName(SummaryPeriod kind)
{
    switch (kind) {
    case SummaryPeriod::Day:
        return QStringLiteral("Tag");
    case SummaryPeriod::Week:
        return QStringLiteral("Woche");
    case SummaryPeriod::Month:
        break;
    }
    return QStringLiteral("Monat");
}

} // namespace records
