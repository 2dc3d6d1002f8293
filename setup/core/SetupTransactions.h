#pragma once
// The setup program's transactions on the worker. Each opens the job's device, wakes the
// terminal, exchanges its frames, reports progress and exactly one final code, and
// closes the port. The data deletion, shared with the readout program, is hl::DeleteData.
//
// Areas: ReadSetup fills bytes 0..515 of a 562-byte area (two memory blocks, then 513 =
// version major, 514 = minor, 515 = 1) and WriteSetup reads bytes 0..21 and 35..334 of
// one; ReadClock stores and SetClock takes a TerminalTime in the first 4 bytes of its
// area, little-endian.
#include "link/TransferJob.h"

#include <map>

namespace hlmini {

void ReadSetup(hl::TransactionContext& job);
void WriteSetup(hl::TransactionContext& job);
void ReadClock(hl::TransactionContext& job);
void SetClock(hl::TransactionContext& job);

// The setup program's job table for the worker.
std::map<std::uint32_t, hl::Transaction> SetupJobs();

} // namespace hlmini
