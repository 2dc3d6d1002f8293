#pragma once
// The terminal's record memory: where in the memory 0x6000..0x7FFF (image offsets 0..8191)
// the records lie and how they are built. What the readout program decodes and what the
// simulator records are the same bytes, so both take the layout from here. Plain constants
// and header-only, so that the simulator, which links nothing of Qt, shares it.
#include <cstdint>

namespace terminal::records {

inline constexpr int kMemorySize = 8192;

// The configuration block's flags byte: its bit 3 chooses the storage method, a log of key
// presses and states (set) or one record per day (clear).
inline constexpr int kFlags = 0;
inline constexpr std::uint8_t kEventRecordingFlag = 0x08;

// The records start right after the configuration block (terminal address 0x615A).
inline constexpr int kStart = 346;

// Event recording: a log of 3-byte entries, a type byte and a 16-bit little-endian value;
// only entries starting below kLogEnd are read.
inline constexpr int kEntrySize = 3;
inline constexpr int kLogEnd = 8190;
inline constexpr int kMaxEntries = (kLogEnd - kStart + kEntrySize - 1) / kEntrySize; // 2615

// Entry types: 1..20 a key (the value its second in the half-day), a date entry (the value
// the half-day number), and the state codes.
inline constexpr std::uint8_t kDateEntry = 0xC8;
inline constexpr std::uint8_t kStateU = 0x33;     // break
inline constexpr std::uint8_t kStateAutoU = 0x34; // automatic break
inline constexpr std::uint8_t kStateAus = 0x35;   // switched off
inline constexpr std::uint8_t kStateEin = 0x37;   // switched on

// Daily statistics: one 62-byte record per day, the most that lie wholly in the memory. A
// record is the day's half-day number (16 bit), then 20 key totals, each 3 bytes of seconds,
// little-endian.
inline constexpr int kDayRecordSize = 62;
inline constexpr int kMaxDays = (kMemorySize - kStart) / kDayRecordSize; // 126
inline constexpr int kDayTotals = 2;
inline constexpr int kDayTotalSize = 3;

} // namespace terminal::records
