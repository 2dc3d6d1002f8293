/*
 * Guards the terminal's deletion with a fresh compare against the collected memory, then clears it
 * on the same woken line.
 */
#include "readout/core/DeleteUnchangedData.h"

#include "link/DeleteData.h"
#include "link/TerminalExchanges.h"
#include "protocol/Protocol.h"
#include "readout/core/RecordState.h"

#include <algorithm>

namespace hlminid {

using namespace hl;

void DeleteUnchangedData(TransactionContext& job)
{
    RunOnWokenTerminal(job, [&](TerminalLink& link, TransferArea& area) -> int {
        // Today's record as the collected readout holds it, taken before any block read again
        // replaces it.
        const auto [first, last] = TodaysRecord(area.data());

        bool changed = false;
        // Reads block k again and compares its bytes [from, to) (offsets in the memory).
        auto compare = [&](int k, int from, int to) -> TransferCode {
            std::uint8_t block[kBlockSize];
            if (const TransferCode code = ReadMemoryBlock(link, static_cast<std::uint8_t>(0x60 + k), block);
                code != TR_DONE)
                return code;
            std::uint8_t* kept = area.data() + kBlockSize * k;
            // Clips [from, to) to this block's own offsets: with 256-byte blocks, k = 1 and bytes
            // [300, 340) give a = 44 and b = 84.
            const int a = std::max(from - kBlockSize * k, 0), b = std::min(to - kBlockSize * k, kBlockSize);
            if (a < b && !std::equal(block + a, block + b, kept + a)) {
                changed = true;
                // The whole fresh block replaces the kept one, so afterwards the area holds what
                // the terminal now holds for that block.
                std::copy(block, block + kBlockSize, kept);
            }
            return TR_DONE;
        };
        // The end pointer is compared first; if it moved, the day record is not read, because the
        // deletion is already refused.
        if (const TransferCode code = compare(0, kEndPointerOffset, kEndPointerOffset + 2); code != TR_DONE)
            return code;
        if (!changed) {
            // first < last ends the loop at once for {0, 0} in event recording; (last - 1) /
            // kBlockSize is the block holding the record's last byte.
            for (int k = first / kBlockSize; first < last && k <= (last - 1) / kBlockSize; ++k) {
                if (const TransferCode code = compare(k, first, last); code != TR_DONE)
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
