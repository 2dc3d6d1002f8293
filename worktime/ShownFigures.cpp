#include "worktime/ShownFigures.h"

#include "records/SummaryColumns.h"

#include <algorithm>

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
    return seconds < 0 ? -((-seconds + 30) / 60) : (seconds + 30) / 60;
}

ShownAmounts ShownFigures::OfDay(const SheetDay& day)
{
    ShownAmounts shown;
    shown.worked = day.activitySeconds.empty() ? Minutes(day.workedSeconds) : 0;
    for (const std::int64_t seconds : day.activitySeconds)
        shown.worked += Minutes(seconds);
    shown.credited = Minutes(day.creditedSeconds);
    shown.target = Minutes(day.targetSeconds);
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
        month.rounded = month.rounded || Rounded(day) || day.breakSeconds % 60 != 0;
        for (std::size_t a = 0; a < sheet.activities.size(); ++a) {
            const std::int64_t seconds = a < day.activitySeconds.size() ? day.activitySeconds[a] : 0;
            shown.activities.push_back(Minutes(seconds));
            month.sum.activities[a] += shown.activities.back();
        }
        shown.amounts = OfDay(day);
        month.sum.breaks += shown.breaks;
        month.sum.amounts += shown.amounts;
        month.days.push_back(std::move(shown));
    }
    month.balanceBefore = Minutes(sheet.balanceBeforeSeconds);
    month.rounded = month.rounded || sheet.balanceBeforeSeconds % 60 != 0;
    month.balanceAfter = month.balanceBefore + month.sum.amounts.difference;
    return month;
}

const QString& ShownFigures::RoundingNote()
{
    return records::RoundingNoteText();
}

} // namespace worktime
