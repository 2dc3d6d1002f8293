/*
 * Parses an event start held as a QString by fixed positions: separators first, then six digit
 * runs, then the calendar and clock ranges.
 */
#include "archive/RowStart.h"

namespace archive {

bool RowStart::Parse(const QString& text, RowStart* start)
{
    if (text.size() != 19 || text[4] != u'-' || text[7] != u'-' || text[10] != u' ' || text[13] != u':' ||
        text[16] != u':')
        return false;
    int fields[6];
    // Offsets and widths of year, month, day, hour, minute and second; 07:08:09 gives
    // 7*3600+8*60+9 = 25689.
    constexpr int at[6] = {0, 5, 8, 11, 14, 17}, digits[6] = {4, 2, 2, 2, 2, 2};
    for (int f = 0; f < 6; ++f) {
        int n = 0;
        for (int i = at[f]; i < at[f] + digits[f]; ++i) {
            const char16_t c = text[i].unicode();
            if (c < u'0' || c > u'9')
                return false;
            n = n * 10 + (c - u'0');
        }
        fields[f] = n;
    }
    // QDate rejects month 13 or a day past its month's end.
    const QDate day(fields[0], fields[1], fields[2]);
    if (!day.isValid() || fields[3] > 23 || fields[4] > 59 || fields[5] > 59)
        return false;
    start->day = day;
    start->second = fields[3] * 3600 + fields[4] * 60 + fields[5];
    return true;
}

} // namespace archive
