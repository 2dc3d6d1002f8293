/*
 * Formats durations as "h:mm" with no upper bound on the hours. Seconds are rounded half up by
 * adding 30 before dividing, so 89 s becomes 1 minute.
 */
#include "records/HoursMinutes.h"

namespace records {

QString MinutesAsHoursMinutes(std::uint64_t minutes)
{
    return QStringLiteral("%1:%2").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString FormatHoursMinutes(std::uint64_t seconds) { return MinutesAsHoursMinutes((seconds + 30) / 60); }

} // namespace records
