/*
 * Parses stored start texts byte by byte into a StoredStart and writes one back as the stored text
 * or as the listing's day and clock. Of fills the moment through a LocalDayCutter, and the text
 * constructors give each parse a fresh one. Every writer builds its digits in a fixed buffer with
 * writeDigits.
 */
#include "archive/StoredStart.h"

#include <algorithm>

namespace archive {

namespace {

// The number of the `digits` digits at `at`; -1 when one of them is no digit.
int number(std::string_view text, std::size_t at, int digits)
{
    // Parse checks the text's length first, so every index read here is inside it.
    int n = 0;
    for (std::size_t i = at; i < at + static_cast<std::size_t>(digits); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

// `n` in `digits` places with leading zeros, at `at`; returns their end.
char* writeDigits(int n, int digits, char* at)
{
    // Fills from the right: 7 in two places gives "07".
    for (int i = digits - 1; i >= 0; --i, n /= 10)
        at[i] = static_cast<char>('0' + n % 10);
    return at + digits;
}

StoredStart parsed(std::string_view text)
{
    StoredStart start;
    records::LocalDayCutter days;
    // A ten-byte text is read as a day total; a failed parse leaves the default start, whose day
    // is null.
    StoredStart::Parse(text, text.size() == 10, &days, &start);
    return start;
}

} // namespace

StoredStart::StoredStart(const QString& text) : StoredStart(parsed(text.toLatin1().toStdString())) {}

StoredStart::StoredStart(const char* text) : StoredStart(parsed(text)) {}

StoredStart StoredStart::Of(QDate day, int clockSecond, records::LocalDayCutter* days)
{
    StoredStart start;
    start.day = day;
    start.clockSecond = clockSecond;
    // A day total passes second 0, so its moment is local midnight; momentOf returning false marks
    // a skipped clock time.
    start.skipped = !days->momentOf(day, std::max(clockSecond, 0), &start.moment);
    return start;
}

bool StoredStart::Parse(std::string_view text, bool dayTotal, records::LocalDayCutter* days, StoredStart* start)
{
    // Byte by byte: a listing reads every row.
    if (text.size() != (dayTotal ? 10u : 19u) || text[4] != '-' || text[7] != '-')
        return false;
    const int year = number(text, 0, 4), month = number(text, 5, 2), dayOfMonth = number(text, 8, 2);
    if (year < 0 || month < 0 || dayOfMonth < 0)
        return false;
    const QDate day(year, month, dayOfMonth);
    if (!day.isValid())
        return false;
    if (dayTotal) {
        *start = Of(day, -1, days);
        return true;
    }
    // The length check above keeps these reads in range even before the separators are checked;
    // 12:34:56 gives 45296.
    const int h = number(text, 11, 2), m = number(text, 14, 2), s = number(text, 17, 2);
    if (text[10] != ' ' || text[13] != ':' || text[16] != ':' || h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59)
        return false;
    *start = Of(day, h * 3600 + m * 60 + s, days);
    return true;
}

QString StoredStart::text() const
{
    // "yyyy-MM-dd", then " HH:mm:ss" of an event.
    char text[kDayLength + 1 + kClockLength];
    int year = 0, month = 0, dayOfMonth = 0;
    day.getDate(&year, &month, &dayOfMonth);
    char* at = writeDigits(year, 4, text);
    *at++ = '-';
    at = writeDigits(month, 2, at);
    *at++ = '-';
    at = writeDigits(dayOfMonth, 2, at);
    if (event()) {
        *at++ = ' ';
        at = writeClock(at);
    }
    return QString::fromLatin1(text, at - text);
}

void StoredStart::appendDay(QByteArray* out) const
{
    char text[kDayLength];
    out->append(text, writeDay(text) - text);
}

void StoredStart::appendClock(QByteArray* out) const
{
    char text[kClockLength];
    out->append(text, writeClock(text) - text);
}

char* StoredStart::writeDay(char* at) const
{
    int year = 0, month = 0, dayOfMonth = 0;
    day.getDate(&year, &month, &dayOfMonth); // one conversion of the day, not three
    // Day first, then month and year, as the listing prints it.
    at = writeDigits(dayOfMonth, 2, at);
    *at++ = '.';
    at = writeDigits(month, 2, at);
    *at++ = '.';
    return writeDigits(year, 4, at);
}

char* StoredStart::writeClock(char* at) const
{
    // A day total's -1 prints as 00:00:00; 45296 gives 12, 754 % 60 = 34, and 56.
    const int second = std::max(clockSecond, 0);
    at = writeDigits(second / 3600, 2, at);
    *at++ = ':';
    at = writeDigits(second / 60 % 60, 2, at);
    *at++ = ':';
    return writeDigits(second % 60, 2, at);
}

} // namespace archive
