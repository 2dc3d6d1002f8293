#pragma once
// One recorded event as the sums take it: what a readout's event table says, decoded, with
// nothing of the image left. The archive of many readouts passes the same records.
#include <cstdint>
#include <ctime>
#include <vector>

namespace records {

class DataImage;

struct WorkEvent {
    int code = 0;              // 1..20 key F1..F20; 0x33, 0x34, 0x35, 0x37 a state; others count nowhere
    std::time_t start = 0;     // seconds since 1970
    std::uint32_t seconds = 0; // duration; 0 for state events
};

// The events of a readout in event recording, in table order; none in daily statistics.
std::vector<WorkEvent> WorkEventsOf(const DataImage& image);

} // namespace records
