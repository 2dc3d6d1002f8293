#pragma once
// The deletion after an unattended collection: deletes the terminal's recorded data only when
// the terminal has recorded nothing since the readout that was collected, so that nothing
// recorded in between is lost.
//
// The area holds the terminal's memory as that readout read it (at least its 8192 bytes).
// After the wake-up the transaction reads the configuration block again and compares the end
// pointer; in daily statistics, where a key press adds to the day being recorded without
// moving the end pointer, it also reads the day record at the end pointer again and compares
// it. Equal: the deletion runs on the same line, as hl::DeleteData (progress from 4 on) and
// reports its final code. Different: nothing is deleted, the blocks read again replace their
// bytes in the area, and the final code is TR_NOT_EMPTY.
#include "link/TransferJob.h"

namespace hlminid {

void DeleteUnchangedData(hl::TransactionContext& job);

} // namespace hlminid
