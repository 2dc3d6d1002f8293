#include "readout/core/DeleteUnchangedData.h"

#include "link/DeleteData.h"
#include "link/RunOnPort.h"
#include "link/TerminalExchanges.h"
#include "protocol/Protocol.h"
#include "readout/core/DataImage.h"

#include <algorithm>

namespace hlminid {

using namespace hl;

void DeleteUnchangedData(TransactionContext& job)
{
    if (!job.areaHolds(static_cast<std::size_t>(DataImage::kMemorySize))) {
        job.report(TR_LINE_ERROR);
        return;
    }
    job.report(TR_PROGRESS, 2);
    RunOnPort(job, [&](TerminalLink& link) -> int {
        if (const TransferCode code = WakeTerminal(link); code != TR_DONE)
            return code;
        TransferArea& area = *job.data;
        // What the collected readout holds, taken before any block read again replaces it.
        const terminal::ConfigBlock collected(area.data());
        const bool days = !collected.eventRecording();
        const int end = collected.endPointer() - kMemoryStart;

        bool changed = false;
        // Reads block k again and compares its bytes [from, to) (offsets in the memory).
        auto compare = [&](int k, int from, int to) -> TransferCode {
            std::uint8_t block[kBlockSize];
            if (const TransferCode code = ReadMemoryBlock(link, static_cast<std::uint8_t>(0x60 + k), block);
                code != TR_DONE)
                return code;
            std::uint8_t* kept = area.data() + kBlockSize * k;
            const int a = std::max(from - kBlockSize * k, 0), b = std::min(to - kBlockSize * k, kBlockSize);
            if (a < b && !std::equal(block + a, block + b, kept + a)) {
                changed = true;
                std::copy(block, block + kBlockSize, kept);
            }
            return TR_DONE;
        };
        if (const TransferCode code = compare(0, kEndPointerOffset, kEndPointerOffset + 2); code != TR_DONE)
            return code;
        if (!changed && days && end >= DataImage::kRecords && end < DataImage::kMemorySize) {
            const int last = std::min(end + DataImage::kDayRecordSize, DataImage::kMemorySize);
            for (int k = end / kBlockSize; k <= (last - 1) / kBlockSize; ++k) {
                if (const TransferCode code = compare(k, end, last); code != TR_DONE)
                    return code;
            }
        }
        if (changed)
            return TR_NOT_EMPTY;
        job.report(TR_PROGRESS, 4);
        return ClearRecordMemory(job, link, area[0]);
    });
}

} // namespace hlminid
