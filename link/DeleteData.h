#pragma once
// Deletes the terminal's recorded data. Shared by both programs; the area is not used.
//
// A deletion cut off anywhere (a dropped line, a killed program) must never leave a log that
// reads as events the terminal did not record. So the terminal is made logically empty
// before a byte of its log is cleared: CMD_END_DELETE, which resets the end pointer, comes
// first. In daily statistics an empty memory still shows one day record, the first, so that
// record is cleared before the reset (while the end pointer still covers the old records, a
// cleared first record only lowers totals already collected; its date comes from the second
// record). Then the rest of 0x615A..0x7FFE is cleared (0x7FFF is never written), and
// CMD_END_DELETE and CMD_END end the deletion. What the terminal records while the deletion
// runs is lost with the rest, as always; what it records after a deletion was cut off is
// kept.
//
// Reports 7: 2, 4, 4, then 4, 7, 11, ... 97 (after every tenth 32-byte clear), 100; then
// TR_DONE, or a final error code.
#include "link/TransferJob.h"

#include <cstdint>

namespace hl {

void DeleteData(TransactionContext& job);

struct TerminalLink;

// The deletion after the wake-up, on a terminal already woken on `link` whose configuration
// has `flags` as its first byte (bit 3 set: event recording, clear: daily statistics):
// everything from the first write to CMD_END, with the progress from the first write's 4
// on. Returns the final code.
TransferCode ClearRecordMemory(const TransactionContext& job, TerminalLink& link, std::uint8_t flags);

} // namespace hl
