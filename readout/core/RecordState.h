#pragma once
// What the terminal holds before "Daten löschen": a short read of its state, and the checks
// that tell whether deleting would lose anything.
//
// ReadRecordState fills these parts of a memory-sized area (at least 8192 bytes) and leaves
// every other byte as it was: block 0 (the configuration block's first 256 bytes, with the
// storage method, ident and end pointer) and, in daily statistics, the blocks that hold the
// day record at the end pointer (today's, which a key press changes without moving the end
// pointer). Progress 2, 4; then TR_DONE or the failure's final code. The area is the form
// DeleteUnchangedData takes, so that a deletion decided on this read runs only while the
// terminal still holds just that.
#include "link/TransferJob.h"
#include "readout/core/DataImage.h"

#include <cstdint>

namespace hlminid {

void ReadRecordState(hl::TransactionContext& job);

// Whether the terminal holds records, judged from a state read (`memory`, 8192 bytes):
// its end pointer is past the record start (any other value counts too), or in daily
// statistics today's record at the record start is not all zero.
bool TerminalHoldsRecords(const std::uint8_t* memory);

// Whether `readout` holds what the terminal holds per a state read: the same terminal
// (ident), the same storage method and end pointer, and in daily statistics the same bytes
// of today's record.
bool ReadoutHoldsTerminalData(const DataImage& readout, const std::uint8_t* memory);

} // namespace hlminid
