#pragma once
// The readout program's transactions on the worker, run with hl::LinkProfile::Readout().
//
// ReadData fills these parts of a DataImage-sized area and leaves every other byte as it was:
// 0..8191 the terminal's memory (32 blocks), 0x4000..0x4003 the terminal's clock after the
// read as sent, 0x4004 = 1, 0x4008/0x4009 the firmware version. Progress 2, 4, then 3k + 4
// after block k; a failure leaves the blocks read so far. The deletion is hl::DeleteData.
#include "link/TransferJob.h"

#include <map>

namespace hlminid {

void ReadData(hl::TransactionContext& job);

// The readout program's jobs besides the read and the deletion: "Daten löschen" reads what
// the terminal holds (ReadRecordState), and after the user's consent deletes only while the
// terminal still holds just that (DeleteUnchangedData).
enum : std::uint32_t { JOB_READ_RECORD_STATE = 40, JOB_DELETE_UNCHANGED = 41 };

// The readout program's job table for the worker.
std::map<std::uint32_t, hl::Transaction> ReadoutJobs();

} // namespace hlminid
