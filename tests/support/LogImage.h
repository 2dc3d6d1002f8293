#pragma once
// Builds data images for the readout tests: a log in event recording or day records in
// daily statistics, with the end pointer right after them.
#include "protocol/Protocol.h"
#include "protocol/TerminalTime.h"
#include "records/DataImage.h"

#include <utility>
#include <vector>

namespace readouttest {

struct Entry {
    int type;
    int value;
};

inline void setEndPointer(records::DataImage& image, int address)
{
    image[hl::kEndPointerOffset] = static_cast<std::uint8_t>(address);
    image[hl::kEndPointerOffset + 1] = static_cast<std::uint8_t>(address >> 8);
}

inline void setReadClock(records::DataImage& image, hl::TerminalTime t)
{
    const auto bytes = hl::TerminalTimeBytes(t);
    std::copy(bytes.begin(), bytes.end(), image.data() + records::DataImage::kReadClock);
    image[records::DataImage::kClockRead] = 1;
}

// Event recording with `entries` as the log; firmware `major`.`minor`.
inline records::DataImage LogImage(const std::vector<Entry>& entries, int major = 1, int minor = 3)
{
    records::DataImage image;
    image[0] = 0x08;
    image[records::DataImage::kVersionMajor] = static_cast<std::uint8_t>(major);
    image[records::DataImage::kVersionMinor] = static_cast<std::uint8_t>(minor);
    int at = records::DataImage::kRecords;
    for (const Entry& e : entries) {
        image[at] = static_cast<std::uint8_t>(e.type);
        image[at + 1] = static_cast<std::uint8_t>(e.value);
        image[at + 2] = static_cast<std::uint8_t>(e.value >> 8);
        at += 3;
    }
    setEndPointer(image, hl::kMemoryStart + at);
    return image;
}

// Daily statistics with one record per element of `days` (day value, then key totals);
// the clock read at `clock`.
inline records::DataImage DayImage(const std::vector<std::pair<int, std::vector<std::uint32_t>>>& days,
                                   hl::TerminalTime clock, int keys = 20)
{
    records::DataImage image;
    image[19] = static_cast<std::uint8_t>(keys + 2);
    int at = records::DataImage::kRecords;
    for (const auto& [day, totals] : days) {
        image[at] = static_cast<std::uint8_t>(day);
        image[at + 1] = static_cast<std::uint8_t>(day >> 8);
        for (std::size_t j = 0; j < totals.size(); ++j)
            for (int b = 0; b < 3; ++b)
                image[at + 2 + 3 * static_cast<int>(j) + b] = static_cast<std::uint8_t>(totals[j] >> (8 * b));
        at += records::DataImage::kDayRecordSize;
    }
    // The end pointer addresses the last record, the day being recorded.
    setEndPointer(image, hl::kMemoryStart + at - records::DataImage::kDayRecordSize);
    setReadClock(image, clock);
    return image;
}

// The half-day number of a date's morning (or afternoon).
inline int HalfDay(int year, int month, int day, bool afternoon = false)
{
    return static_cast<int>(hl::TimeToTerminalTime(hl::LocalTime(year, month, day, afternoon ? 12 : 0, 0, 0)) >> 16);
}

// Monday 7.12.2026, afternoon: "Ein", F1 from 22:00; Tuesday morning: F2 from 01:30 (F1 thus
// 3 h 30 min, 2 h of them on Monday), "Aus" at 02:00. Firmware 1.3: every half-day has its
// date entry.
inline records::DataImage AcrossMidnight()
{
    records::DataImage image = LogImage({{0xC8, HalfDay(2026, 12, 7, true)},
                                         {records::DataImage::kStateEin, 35940},
                                         {1, 36000},
                                         {0xC8, HalfDay(2026, 12, 8)},
                                         {2, 5400},
                                         {records::DataImage::kStateAus, 7200}});
    image.DecodeEvents();
    return image;
}

} // namespace readouttest
