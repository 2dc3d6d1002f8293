/*
 * Turns a readout's event table into WorkEvents in table order, converting each terminal start
 * time to a time_t. An image not in event recording yields none.
 */
#include "records/WorkEvent.h"

#include "records/DataImage.h"

namespace records {

std::vector<WorkEvent> WorkEventsOf(const DataImage& image)
{
    std::vector<WorkEvent> events;
    if (!image.eventRecording())
        return events;
    const int n = image.eventCount();
    events.reserve(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k)
        events.push_back({image.eventCode(k), hl::TerminalTimeToTime(image.eventStart(k)), image.eventDuration(k)});
    return events;
}

} // namespace records
