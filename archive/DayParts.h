#pragma once
// The parts of a day in daily statistics. The terminal keeps one record per day with a
// running total per key, the last one the day being recorded; deleting its data empties the
// memory, and it starts the current day again from 0. A day emptied so has two totals, the
// one read before the deletion and the one recorded after it, and the archive counts both:
// each is a part of the day (DayPart), stored as rows of its own, and each grows only with
// later readouts of its own memory.
//
// The parts follow from the notes of the collected readouts (ReadoutNote). The terminal
// never drops its oldest records but by a deletion, so a readout whose first day D lies after
// the first day of the readouts before it began with a memory emptied on D; a full memory
// is the exception, as it may have lost its oldest days without one. Only D, the day of the
// deletion, can be held by an earlier memory as well: the new memory's rows of D are then a
// further part of D, numbered after the memories before it that held D.
//
// Two deletions on one day leave two memories that both begin on that day: the first days
// cannot tell them apart, so the readouts after the second count as the same part as those
// after the first, and that part keeps the larger of their totals.
#include "archive/Archive.h"
#include "archive/WorktimeBook.h"

#include <vector>

namespace archive {

class DayParts {
public:
    // The further parts (part >= 1) among the readouts `notes` of one ident, in any order:
    // numbered by read time, whatever order they were collected in.
    static std::vector<DayPart> Of(std::vector<ReadoutNote> notes);
    // Gives the rows in `records` of a readout in `parts` their part's seq on its day.
    static void Apply(const std::vector<DayPart>& parts, std::vector<ArchiveRecord>* records);
};

} // namespace archive
