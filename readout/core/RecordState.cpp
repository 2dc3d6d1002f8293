/*
 * Reads and judges what the terminal holds around a deletion. TodaysRecord finds today's day
 * record from the end pointer in the configuration block. ReadRecordState and DeleteUnchangedData
 * both start through RunOnWokenTerminal and use that range to choose the blocks they read. The two
 * checks compare a state read with an empty terminal or with a readout.
 */
#include "readout/core/RecordState.h"

#include "link/RunOnPort.h"
#include "link/TerminalExchanges.h"
#include "protocol/Protocol.h"
#include "terminal/ConfigBlock.h"

#include <algorithm>

namespace hlminid {

using namespace hl;

std::pair<int, int> TodaysRecord(const std::uint8_t* memory)
{
    const terminal::ConfigBlock config(memory);
    // The end pointer is a terminal address; subtracting kMemoryStart turns it into an offset into
    // memory.
    const int end = config.endPointer() - kMemoryStart;
    if (config.eventRecording() || end < records::DataImage::kRecords || end >= records::DataImage::kMemorySize)
        return {0, 0};
    // The range is cut at the memory's end, so a record that starts near the end gives a shorter
    // range rather than one past the area.
    return {end, std::min(end + records::DataImage::kDayRecordSize, records::DataImage::kMemorySize)};
}

void RunOnWokenTerminal(TransactionContext& job, const std::function<int(TerminalLink&, TransferArea&)>& exchange)
{
    if (!job.areaHolds(static_cast<std::size_t>(records::DataImage::kMemorySize))) {
        job.report(TR_LINE_ERROR);
        return;
    }
    job.report(TR_PROGRESS, 2);
    RunOnPort(job, [&](TerminalLink& link) -> int {
        if (const TransferCode code = WakeTerminal(link); code != TR_DONE)
            return code;
        return exchange(link, *job.data);
    });
}

void ReadRecordState(TransactionContext& job)
{
    RunOnWokenTerminal(job, [&](TerminalLink& link, TransferArea& area) -> int {
        job.report(TR_PROGRESS, 4);
        std::uint8_t* memory = area.data();
        if (const TransferCode code = ReadMemoryBlock(link, 0x60, memory); code != TR_DONE)
            return code;
        const auto [first, last] = TodaysRecord(memory);
        // The loop starts at block 1 at the earliest, because block 0 was just read; for a record
        // in bytes [300, 340) only block 1 is read.
        for (int k = std::max(first / kBlockSize, 1); first < last && k <= (last - 1) / kBlockSize; ++k) {
            if (const TransferCode code =
                    ReadMemoryBlock(link, static_cast<std::uint8_t>(0x60 + k), memory + kBlockSize * k);
                code != TR_DONE)
                return code;
        }
        return TR_DONE;
    });
}

bool TerminalHoldsRecords(const std::uint8_t* memory)
{
    // Any end pointer other than the record start counts as holding records, even one outside the
    // record memory.
    if (terminal::ConfigBlock(memory).endPointer() != kRecordStart)
        return true;
    const auto [first, last] = TodaysRecord(memory);
    // In event recording the range is empty and any_of is false, so an end pointer at the record
    // start means there are no records.
    return std::any_of(memory + first, memory + last, [](std::uint8_t b) { return b != 0; });
}

bool ReadoutHoldsTerminalData(const records::DataImage& readout, const std::uint8_t* memory)
{
    const terminal::ConfigBlock terminal(memory), read(readout.data());
    if (terminal.ident() != read.ident() || terminal.eventRecording() != read.eventRecording() ||
        terminal.endPointer() != read.endPointer())
        return false;
    const auto [first, last] = TodaysRecord(memory);
    // The end pointers are equal by this point, so this range from the terminal's read covers the
    // same bytes in the readout.
    return std::equal(memory + first, memory + last, readout.data() + first);
}

} // namespace hlminid
