#include "archive/DayParts.h"

#include <algorithm>
#include <tuple>

namespace archive {

namespace {

// The readouts of one filling of the terminal's memory, from an emptying to the next.
struct Memory {
    QDate first, last; // its first day; the last day it was read on
    std::vector<QString> readouts;
};

} // namespace

std::vector<DayPart> DayParts::Of(std::vector<ReadoutNote> notes)
{
    std::sort(notes.begin(), notes.end(), [](const ReadoutNote& a, const ReadoutNote& b) {
        return std::tie(a.readAt, a.readout) < std::tie(b.readAt, b.readout);
    });
    std::vector<Memory> memories;
    for (const ReadoutNote& note : notes) {
        if (!note.firstDay.isValid() || note.dayRecords == 0)
            continue; // no day records: an event has its exact start, whatever was emptied
        // A first day that lies before the memory's (a clock set back) is no emptying either.
        if (memories.empty() || (note.firstDay > memories.back().first && !note.full)) {
            memories.push_back({note.firstDay, note.lastDay, {note.readout}});
            continue;
        }
        Memory& memory = memories.back();
        memory.readouts.push_back(note.readout);
        if (note.lastDay > memory.last)
            memory.last = note.lastDay;
    }
    std::vector<DayPart> parts;
    const std::int32_t ident = notes.empty() ? 0 : notes.front().ident;
    for (std::size_t i = 1; i < memories.size(); ++i) {
        const QDate day = memories[i].first;
        const auto held = std::count_if(memories.begin(), memories.begin() + static_cast<std::ptrdiff_t>(i),
                                        [&](const Memory& m) { return m.first <= day && day <= m.last; });
        if (held > 0)
            parts.push_back({ident, day.toString(Qt::ISODate), static_cast<int>(held), memories[i].readouts});
    }
    return parts;
}

void DayParts::Apply(const std::vector<DayPart>& parts, std::vector<ArchiveRecord>* records)
{
    for (ArchiveRecord& r : *records) {
        if (!r.day)
            continue;
        for (const DayPart& part : parts) {
            if (r.ident == part.ident && r.start.text() == part.day &&
                std::find(part.readouts.begin(), part.readouts.end(), r.readout) != part.readouts.end())
                r.seq = part.part * kDayPartStep + r.seq % kDayPartStep;
        }
    }
}

} // namespace archive
