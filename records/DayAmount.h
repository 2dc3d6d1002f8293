#pragma once
// The part of one activity that fell on one calendar day: the unit the sums add up. Events
// are cut at local midnight into day amounts; the terminal's day totals are day amounts as
// they stand.
#include "records/WorkEvent.h"

#include <QDate>

#include <cstdint>
#include <ctime>
#include <vector>

namespace records {

struct DayAmount {
    QDate day;                 // local calendar day
    int code = 0;              // as WorkEvent::code
    std::uint64_t seconds = 0; // 0 for a state event, which counts as one occurrence
};

// Each event on the local day of its start; one that runs past midnight is cut there, its
// rest going to the following days (a day of a clock change is 23 or 25 hours long). The
// amounts of one key event add up to its duration. Any other event is one amount of 0
// seconds on the day of its start, whatever duration it carries.
std::vector<DayAmount> DayAmountsOf(const std::vector<WorkEvent>& events);

// The terminal's own day totals (daily statistics): one amount per day and key, dated as
// the listing dates the day; none in event recording. `now` as for FormatDayDate.
std::vector<DayAmount> DayTotalsOf(const DataImage& image, std::time_t now);

} // namespace records
