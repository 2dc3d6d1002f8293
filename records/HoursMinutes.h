#pragma once
// Durations as hours and minutes, "h:mm", the one spelling every table and sheet uses: the
// Auswertung's cells, the archive's sums, the working-time figures and the timesheet build
// on these two (worktime::Hours adds the signs of differences and balances).
#include <QString>

#include <cstdint>

namespace records {

// "h:mm" of a count of whole minutes: 0 "0:00", 90 "1:30", 6005 "100:05".
QString MinutesAsHoursMinutes(std::uint64_t minutes);

// "h:mm" of `seconds`, rounded to the nearest minute (30 s up): 90 s "0:02", 3600 s "1:00".
QString FormatHoursMinutes(std::uint64_t seconds);

} // namespace records
