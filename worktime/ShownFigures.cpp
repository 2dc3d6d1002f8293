/*
 * Turns a month sheet's exact seconds into the whole minutes its outputs show. Each day is rounded
 * on its own: Ist, Gutschrift, Soll and Pause once each, and the activity minutes are distributed
 * from the day's activity seconds. The day's Differenz comes from the rounded figures, not from
 * the seconds. OfMonth sums the shown days and builds the closing Saldo from the rounded opening
 * balance, the summed Differenz and the rounded payout. BalanceChange gives the same step for a
 * single day, so a balance added up day by day matches the month's.
 */
#include "worktime/ShownFigures.h"

#include "records/SummaryColumns.h"

#include <algorithm>
#include <numeric>

namespace worktime {

ShownAmounts& ShownAmounts::operator+=(const ShownAmounts& day)
{
    worked += day.worked;
    credited += day.credited;
    target += day.target;
    difference += day.difference;
    return *this;
}

std::int64_t ShownFigures::Minutes(std::int64_t seconds)
{
    // Integer division truncates toward zero, so the sign is split off and rounding is done on the
    // magnitude. Examples: 90 s gives (90+30)/60 = 2, 89 s gives 1, and -90 s gives -2.
    return seconds < 0 ? -((-seconds + 30) / 60) : (seconds + 30) / 60;
}

std::vector<std::int64_t> ShownFigures::Distribute(const std::vector<std::int64_t>& seconds)
{
    std::vector<std::int64_t> minutes;
    minutes.reserve(seconds.size());
    std::int64_t sum = 0, whole = 0;
    for (const std::int64_t part : seconds) {
        // The parts are not negative, so this truncation is the floor and the rest is part % 60.
        minutes.push_back(part / 60);
        sum += part;
        whole += part / 60;
    }
    std::vector<std::size_t> order(seconds.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // stable_sort orders by the rest of seconds, largest first, and keeps key order among equal
    // rests. Example: {90, 100, 50} has whole minutes {1, 1, 0} = 2 and a sum of 240 s = 4
    // minutes, so 2 are left. The rests 30, 40, 50 give the order 2, 1, 0, and the result is {1,
    // 2, 1}.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return seconds[a] % 60 > seconds[b] % 60; });
    // At most one minute left per part with a rest: the rests sum to less than a minute each.
    const auto left = static_cast<std::size_t>(Minutes(sum) - whole);
    // The size bound also covers an empty input, where both counts are 0.
    for (std::size_t i = 0; i < left && i < order.size(); ++i)
        ++minutes[order[i]];
    return minutes;
}

ShownAmounts ShownFigures::OfDay(const SheetDay& day)
{
    ShownAmounts shown;
    shown.worked = Minutes(day.workedSeconds);
    shown.credited = Minutes(day.creditedSeconds);
    shown.target = Minutes(day.targetSeconds);
    // Taken from the rounded figures, so a timesheet line reads as Ist + Gutschrift - Soll
    // exactly.
    shown.difference = shown.worked + shown.credited - shown.target;
    return shown;
}

bool ShownFigures::Rounded(const SheetDay& day)
{
    return day.workedSeconds % 60 != 0 || day.creditedSeconds % 60 != 0 || day.targetSeconds % 60 != 0 ||
           std::any_of(day.activitySeconds.begin(), day.activitySeconds.end(),
                       [](std::int64_t seconds) { return seconds % 60 != 0; });
}

ShownMonth ShownFigures::OfMonth(const MonthSheet& sheet)
{
    ShownMonth month;
    month.sum.activities.assign(sheet.activities.size(), 0);
    for (const SheetDay& day : sheet.days) {
        ShownDay shown;
        shown.breaks = Minutes(day.breakSeconds);
        // Rounded(day) does not look at the break, so the break is checked here on its own.
        month.rounded = month.rounded || Rounded(day) || day.breakSeconds % 60 != 0;
        std::vector<std::int64_t> seconds = day.activitySeconds;
        // Pads missing keys with 0 and drops extra ones, so each day has exactly one entry per
        // activity column and the index into sum.activities stays in range.
        seconds.resize(sheet.activities.size(), 0);
        shown.activities = Distribute(seconds);
        for (std::size_t a = 0; a < shown.activities.size(); ++a)
            month.sum.activities[a] += shown.activities[a];
        shown.amounts = OfDay(day);
        month.sum.breaks += shown.breaks;
        month.sum.amounts += shown.amounts;
        month.days.push_back(std::move(shown));
    }
    month.balanceBefore = Minutes(sheet.balanceBeforeSeconds);
    month.rounded = month.rounded || sheet.balanceBeforeSeconds % 60 != 0;
    month.payout = Minutes(sheet.payoutSeconds);
    // Built only from shown figures, so it equals the next month's balanceBefore when that comes
    // from this value.
    month.balanceAfter = month.balanceBefore + month.sum.amounts.difference - month.payout;
    return month;
}

std::int64_t ShownFigures::BalanceChange(const SheetDay& day)
{
    // The day's own payout, rounded separately, as OfMonth rounds the month's payout.
    return OfDay(day).difference - Minutes(day.payoutSeconds);
}

const QString& ShownFigures::RoundingNote()
{
    return records::RoundingNoteText();
}

} // namespace worktime
