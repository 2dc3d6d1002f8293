#pragma once
// Deletes the terminal's recorded data: clears 0x615A..0x7FFE (0x7FFF is never written),
// then CMD_END_DELETE and CMD_END. Shared by both programs; the area is not used.
// Reports 7: 2, 4, 4, then 4, 7, 11, ... 97, 100; then TR_DONE, or a final error code.
#include "link/TransferJob.h"

namespace hl {

void DeleteData(TransactionContext& job);

struct TerminalLink;

// The deletion after the wake-up, on a terminal already woken on `link`: everything from the
// first clearing write to CMD_END, with the progress from the first write's 4 on. Returns
// the final code.
TransferCode ClearRecordMemory(const TransactionContext& job, TerminalLink& link);

} // namespace hl
