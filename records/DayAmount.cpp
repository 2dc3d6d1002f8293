#include "records/DayAmount.h"

#include "records/DataImage.h"
#include "records/LocalDayCutter.h"

namespace records {

std::vector<DayAmount> DayAmountsOf(const std::vector<WorkEvent>& events)
{
    std::vector<DayAmount> amounts;
    amounts.reserve(events.size() + events.size() / 8);
    LocalDayCutter days;
    for (const WorkEvent& e : events) {
        // A state is one occurrence, on the day it happened, whatever duration a damaged
        // record gives it: only key events have time to share out over days.
        if (e.code < 1 || e.code > 20) {
            amounts.push_back({days.dayOf(e.start), e.code, 0});
            continue;
        }
        days.cut(e.start, e.seconds,
                 [&](const LocalDayCutter::Piece& piece) { amounts.push_back({piece.day, e.code, piece.seconds}); });
    }
    return amounts;
}

std::vector<DayAmount> DayTotalsOf(const DataImage& image, std::time_t now)
{
    std::vector<DayAmount> amounts;
    if (image.eventRecording())
        return amounts;
    const int days = image.GetDayCount();
    const int keys = image.keyCount();
    LocalDayCutter local;
    for (int k = 0; k < days; ++k) {
        const QDate day = local.dayOf(image.dayTime(k, now));
        for (int j = 0; j < keys; ++j)
            amounts.push_back({day, j + 1, image.dayTotal(k, j)});
    }
    return amounts;
}

} // namespace records
