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
#include "link/TerminalLink.h"
#include "link/TransferJob.h"
#include "records/DataImage.h"

#include <cstdint>
#include <functional>
#include <utility>

namespace hlminid {

void ReadRecordState(hl::TransactionContext& job);

// The start of a transaction on a memory-sized area (this one and DeleteUnchangedData): an
// area smaller than the record memory ends the job with TR_LINE_ERROR; otherwise progress 2,
// the line opened and the terminal woken, then `exchange` on that line and the area. The
// wake-up's failure or the exchange's code is the final code.
void RunOnWokenTerminal(hl::TransactionContext& job,
                        const std::function<int(hl::TerminalLink&, hl::TransferArea&)>& exchange);

// The bytes [first, last) of today's record in daily statistics, as offsets in `memory`
// (which starts with the configuration block): from the end pointer, cut at the memory's
// end; {0, 0} in event recording or for an end pointer outside the record memory.
std::pair<int, int> TodaysRecord(const std::uint8_t* memory);

// Whether the terminal holds records, judged from a state read (`memory`, 8192 bytes):
// its end pointer is past the record start (any other value counts too), or in daily
// statistics today's record at the record start is not all zero.
bool TerminalHoldsRecords(const std::uint8_t* memory);

// Whether `readout` holds what the terminal holds per a state read: the same terminal
// (ident), the same storage method and end pointer, and in daily statistics the same bytes
// of today's record.
bool ReadoutHoldsTerminalData(const records::DataImage& readout, const std::uint8_t* memory);

} // namespace hlminid
