#pragma once
// Plausible recordings for the simulated terminal's record memory: a number of working days
// ending today, as event log or as day records, from a seed so that a run can be repeated.
#include "sim/MemoryImage.h"

#include <cstdint>
#include <ctime>

namespace hlsim {

enum class Storage { Events, Days };

struct RecordingOptions {
    int days = 5;            // working days (Monday to Friday), today the last when it is one
    std::uint32_t seed = 1;
    Storage storage = Storage::Events;
    std::time_t now = 0;     // the terminal's "now": today's recording ends before it
    // Firmware 1.4 leaves out the date entry at noon while an event runs across it; on
    // other firmware every new half-day gets its date entry.
    bool noonWithoutDate = true;
};

// Writes the recording into `memory`: the storage bit of the flags, the key count (6) and
// the key names, an ident number when the memory has none, the records and the end pointer.
// The rest of the configuration is kept. What does not fit (more than 2615 log entries,
// more than 126 day records) is dropped from the oldest end; the event log is then filled
// to the last entry with the tail of the day before, as a terminal whose memory ran full.
void RecordDays(Memory& memory, const RecordingOptions& options);

} // namespace hlsim
