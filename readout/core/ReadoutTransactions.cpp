/*
 * Runs the full read of a terminal and builds the readout program's job table. ReadData wakes the
 * terminal and stores its firmware version, then reads every memory block into the area in order,
 * and reads the clock last. The flag that marks the clock as read is set only after each step has
 * succeeded.
 */
#include "readout/core/ReadoutTransactions.h"

#include "link/DeleteData.h"
#include "link/RunOnPort.h"
#include "link/TerminalExchanges.h"
#include "records/DataImage.h"
#include "readout/core/DeleteUnchangedData.h"
#include "readout/core/RecordState.h"

#include <algorithm>

namespace hlminid {

using namespace hl;

void ReadData(TransactionContext& job)
{
    // A smaller area ends the job with TR_LINE_ERROR before the port is opened.
    if (!job.areaHolds(static_cast<std::size_t>(records::DataImage::kReadTime))) {
        job.report(TR_LINE_ERROR);
        return;
    }
    RunOnPort(job, [&](TerminalLink& link) -> int {
        TransferArea& area = *job.data;
        job.report(TR_PROGRESS, 2);
        std::uint8_t major = 0, minor = 0;
        if (const TransferCode code = WakeTerminal(link, &major, &minor); code != TR_DONE)
            return code;
        area[records::DataImage::kVersionMajor] = major;
        area[records::DataImage::kVersionMinor] = minor;
        job.report(TR_PROGRESS, 4);

        for (int k = 0; k < kMemorySize / kBlockSize; ++k) {
            if (const TransferCode code =
                    ReadMemoryBlock(link, static_cast<std::uint8_t>(0x60 + k), area.data() + kBlockSize * k);
                code != TR_DONE)
                return code;
            // Progress after block k is 3k + 4: 4 after block 0, 97 after block 31.
            job.report(TR_PROGRESS, 3 * k + 4);
        }

        TerminalTime clock = 0;
        if (const TransferCode code = ReadTerminalClock(link, &clock); code != TR_DONE)
            return code;
        const auto bytes = TerminalTimeBytes(clock);
        std::copy(bytes.begin(), bytes.end(), area.begin() + records::DataImage::kReadClock);
        // Set last, so a read that failed at any step leaves this byte as it was.
        area[records::DataImage::kClockRead] = 1;
        return TR_DONE;
    });
}

std::map<std::uint32_t, Transaction> ReadoutJobs()
{
    return {{JOB_READ_DATA, ReadData},
            {JOB_DELETE_DATA, DeleteData},
            {JOB_READ_RECORD_STATE, ReadRecordState},
            {JOB_DELETE_UNCHANGED, DeleteUnchangedData}};
}

} // namespace hlminid
