#include "link/DeleteData.h"

#include "link/RunOnPort.h"
#include "link/TerminalExchanges.h"
#include "terminal/RecordLayout.h"

namespace hl {

namespace {

namespace records = terminal::records;

constexpr std::uint16_t kFirstBlock = 0x6160;   // the record memory's first 32-byte boundary
constexpr std::uint16_t kLastCleared = 0x7FFE;  // the memory's last byte is never written

// Clears first..last (both inclusive) of the record memory as the terminal expects it:
// single bytes up to the first 32-byte boundary, 32-byte clears of the whole blocks, single
// bytes for the rest. A run of single bytes is written from its top down, so that a log entry
// the terminal writes there meanwhile loses its type byte last and never keeps its type with
// a cleared time. `cleared` counts the frames sent so far: after the first the progress is 4
// again, after every tenth 32-byte clear (counted from 0x6160) it moves on.
// Returns: TR_DONE; the first failing frame's code.
TransferCode clearRange(const TransactionContext& job, TerminalLink& link, std::uint16_t first, std::uint16_t last,
                        int* cleared)
{
    auto sent = [&] {
        if ((*cleared)++ == 0)
            job.report(TR_PROGRESS, 4);
    };
    auto bytes = [&](std::uint16_t from, std::uint16_t to) -> TransferCode { // from..to, top down
        for (int a = to; a >= from; --a) {
            if (const TransferCode code = WriteMemoryByte(link, static_cast<std::uint16_t>(a), 0); code != TR_DONE)
                return code;
            sent();
        }
        return TR_DONE;
    };
    const int blocksFrom = (first + 31) / 32 * 32;
    const int blocksTo = (last + 1) / 32 * 32; // exclusive
    if (blocksFrom >= blocksTo)
        return bytes(first, last);
    if (const TransferCode code = bytes(first, static_cast<std::uint16_t>(blocksFrom - 1)); code != TR_DONE)
        return code;
    for (int a = blocksFrom; a < blocksTo; a += 32) {
        if (const TransferCode code = ClearMemory32(link, static_cast<std::uint16_t>(a)); code != TR_DONE)
            return code;
        sent();
        if (const int k = (a - kFirstBlock) / 32; k % 10 == 0)
            job.report(TR_PROGRESS, 3072 * k / 7845 + 4);
    }
    return bytes(static_cast<std::uint16_t>(blocksTo), last);
}

} // namespace

void DeleteData(TransactionContext& job)
{
    job.report(TR_PROGRESS, 2);
    RunOnPort(job, [&](TerminalLink& link) -> int {
        if (const TransferCode code = WakeTerminal(link); code != TR_DONE)
            return code;
        job.report(TR_PROGRESS, 4);
        // The storage method decides what an empty memory shows.
        std::uint8_t configuration[kBlockSize];
        if (const TransferCode code = ReadMemoryBlock(link, 0x60, configuration); code != TR_DONE)
            return code;
        return ClearRecordMemory(job, link, configuration[records::kFlags]);
    });
}

TransferCode ClearRecordMemory(const TransactionContext& job, TerminalLink& link, std::uint8_t flags)
{
    int cleared = 0;
    std::uint16_t rest = kRecordStart;
    if ((flags & records::kEventRecordingFlag) == 0) {
        rest = kRecordStart + records::kDayRecordSize;
        if (const TransferCode code = clearRange(job, link, kRecordStart, rest - 1, &cleared); code != TR_DONE)
            return code;
    }
    if (const TransferCode code = SendDeleteEndCommand(link); code != TR_DONE)
        return code;
    if (const TransferCode code = clearRange(job, link, rest, kLastCleared, &cleared); code != TR_DONE)
        return code;
    // Once more, as the end of the clearing that the terminal expects.
    if (const TransferCode code = SendDeleteEndCommand(link); code != TR_DONE)
        return code;
    job.report(TR_PROGRESS, 100);
    return SendEndCommand(link);
}

} // namespace hl
