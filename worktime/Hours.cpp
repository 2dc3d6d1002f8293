/*
 * Converts between whole seconds and payroll's H:MM text. The three formatters share one rounding
 * helper and differ only in the sign they put before the text. Parse reads the same shape back
 * into seconds.
 */
#include "worktime/Hours.h"

#include "records/HoursMinutes.h"

#include <QRegularExpression>

namespace worktime {

namespace {

// Whole minutes of |seconds|, rounded to the nearest (30 s up); the magnitude is taken
// unsigned, so the most negative value has one too.
std::uint64_t minutesOf(std::int64_t seconds)
{
    const std::uint64_t magnitude =
        seconds < 0 ? 0 - static_cast<std::uint64_t>(seconds) : static_cast<std::uint64_t>(seconds);
    // For example, 89 s gives (89 + 30) / 60 = 1 minute and 29 s gives 0, so -29 s rounds to no
    // minute at all.
    return (magnitude + 30) / 60;
}

} // namespace

QString Hours::Text(std::int64_t seconds)
{
    const std::uint64_t minutes = minutesOf(seconds);
    const QString text = records::MinutesAsHoursMinutes(minutes);
    // The sign comes from the raw seconds but the zero test from the rounded minutes, so -20 s
    // prints "0:00", never "-0:00".
    return seconds < 0 && minutes != 0 ? QLatin1Char('-') + text : text;
}

QString Hours::Signed(std::int64_t seconds)
{
    const std::uint64_t minutes = minutesOf(seconds);
    const QString text = records::MinutesAsHoursMinutes(minutes);
    if (minutes == 0)
        return text;
    return (seconds < 0 ? QLatin1Char('-') : QLatin1Char('+')) + text;
}

QString Hours::Magnitude(std::int64_t seconds) { return records::MinutesAsHoursMinutes(minutesOf(seconds)); }

bool Hours::Parse(const QString& text, std::int64_t* seconds)
{
    // One to five hour digits, then optional minutes as exactly two digits 00..59: "8" and "-8:05"
    // match, "8:5" and "8:60" do not.
    static const QRegularExpression form(QStringLiteral("^([+-]?)(\\d{1,5})(?::([0-5]\\d))?$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    // On failure *seconds is left as it was.
    if (!m.hasMatch())
        return false;
    // Absent minutes capture an empty string, which toLongLong turns into 0. For example, "-1:30"
    // gives 1*3600 + 30*60 = 5400, stored as -5400.
    const std::int64_t value = m.captured(2).toLongLong() * 3600 + m.captured(3).toLongLong() * 60;
    *seconds = m.captured(1) == QLatin1String("-") ? -value : value;
    return true;
}

} // namespace worktime
