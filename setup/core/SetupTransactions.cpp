/*
 * Runs the setup program's transactions over a TerminalLink. Each one first checks that its area
 * is large enough and, if not, reports TR_LINE_ERROR without opening the port; otherwise it does
 * its exchanges inside RunOnPort, and the lambda's return value is the outcome. ReadSetup and
 * WriteSetup move the setup memory blocks, ReadClock and SetClock move a 4-byte TerminalTime, and
 * SetupJobs maps the job ids to these functions and to hl::DeleteData.
 */
#include "setup/core/SetupTransactions.h"

#include "link/DeleteData.h"
#include "link/RunOnPort.h"
#include "link/TerminalExchanges.h"
#include "protocol/TerminalTime.h"

#include <cstdlib>

namespace hlmini {

using namespace hl;

namespace {

// The number of seconds the terminal clock may differ from the PC before WriteSetup warns; exactly
// 300 still passes, because the test is strictly greater.
constexpr std::time_t kClockTolerance = 300;

// A block read whose progress value is reported between the exchange and the check, as the
// user expects the bar to move once the block has arrived, whatever its check says.
TransferCode readBlock(TerminalLink& link, const TransactionContext& job, std::uint8_t high, int progress,
                       std::uint8_t* out)
{
    // A line error means that no block arrived, so the bar stays where it is. Any other code,
    // including a failed check, moves the bar to progress.
    const TransferCode code = ReadMemoryBlock(link, high, out);
    if (code != TR_LINE_ERROR)
        job.report(TR_PROGRESS, progress);
    return code;
}

} // namespace

void ReadSetup(TransactionContext& job)
{
    // The size is checked before the port is opened, so an area that is too short never reaches
    // the terminal.
    if (!job.areaHolds(516)) {
        job.report(TR_LINE_ERROR);
        return;
    }
    RunOnPort(job, [&](TerminalLink& link) -> int {
        TransferArea& area = *job.data;
        job.report(TR_PROGRESS, 20);
        std::uint8_t major = 0, minor = 0;
        if (const TransferCode code = WakeTerminal(link, &major, &minor); code != TR_DONE)
            return code;
        area[513] = major;
        area[514] = minor;
        // Marks the version as known, and LayoutSetupReport prints the version only when this byte
        // is set.
        area[515] = 1;
        job.report(TR_PROGRESS, 40);
        if (const TransferCode code = readBlock(link, job, 0x60, 60, area.data()); code != TR_DONE)
            return code;
        // The second block lands directly after the first, at kBlockSize.
        return readBlock(link, job, 0x61, 80, area.data() + kBlockSize);
    });
}

void WriteSetup(TransactionContext& job)
{
    const std::time_t pcTime = job.currentTime();
    // 335 bytes cover offsets 0..334, the last byte the loop writes.
    if (!job.areaHolds(335)) {
        job.report(TR_LINE_ERROR);
        return;
    }
    RunOnPort(job, [&](TerminalLink& link) -> int {
        const TransferArea& area = *job.data;
        job.report(TR_PROGRESS, 2);
        if (const TransferCode code = WakeTerminal(link); code != TR_DONE)
            return code;
        job.report(TR_PROGRESS, 4);

        TerminalTime clock = 0;
        if (const TransferCode code = ReadTerminalClock(link, &clock); code != TR_DONE)
            return code;
        // For example, a terminal clock 301 s off the PC reports TR_CLOCK_DEVIATES, but the write
        // goes on: this is a warning, not a refusal.
        if (std::llabs(static_cast<long long>(TerminalTimeToTime(clock) - pcTime)) > kClockTolerance)
            job.report(TR_CLOCK_DEVIATES);

        // A stale end pointer from an earlier answer must never pass the emptiness test.
        link.answer[kEndPointerOffset] = 0;
        link.answer[kEndPointerOffset + 1] = 0;
        // No output buffer is given; the end pointer checked below is read from link.answer.
        if (const TransferCode code = readBlock(link, job, 0x60, 5, nullptr); code != TR_DONE)
            return code;
        // The terminal counts as empty only while its end pointer equals kRecordStart, low byte
        // first. Anything else is refused before a single byte is written.
        if (link.answer[kEndPointerOffset] != (kRecordStart & 0xFF) ||
            link.answer[kEndPointerOffset + 1] != (kRecordStart >> 8))
            return TR_NOT_EMPTY;

        // Offsets 22..34 (among them the end pointer) belong to the terminal. From the first
        // byte on, a failure leaves part of the new setup in the terminal.
        job.setupIncomplete = true;
        // One exchange per byte: offsets 0..21, then a jump at i == 22 to offsets 35..334.
        for (int i = 0; i <= 334; ++i) {
            if (i == 22)
                i = 35;
            const auto address = static_cast<std::uint16_t>(kMemoryStart + i);
            if (const TransferCode code = WriteMemoryByte(link, address, area[static_cast<std::size_t>(i)]);
                code != TR_DONE)
                return code;
            // Every fourth written offset reports i * 95 / 335 + 5, which runs from 5 at i = 0 to
            // 99 at i = 332.
            if (i % 4 == 0)
                job.report(TR_PROGRESS, i * 95 / 335 + 5);
        }
        const TransferCode end = SendEndCommand(link);
        // Only a completed end command clears setupIncomplete; a failure inside the loop returns
        // with it still true.
        job.setupIncomplete = end != TR_DONE;
        return end;
    });
}

void ReadClock(TransactionContext& job)
{
    if (!job.areaHolds(4)) {
        job.report(TR_LINE_ERROR);
        return;
    }
    RunOnPort(job, [&](TerminalLink& link) -> int {
        if (const TransferCode code = WakeTerminal(link); code != TR_DONE)
            return code;
        TerminalTime clock = 0;
        if (const TransferCode code = ReadTerminalClock(link, &clock); code != TR_DONE)
            return code;
        const auto bytes = TerminalTimeBytes(clock);
        // Copies the clock bytes to the start of the area, which areaHolds(4) has checked is large
        // enough.
        std::copy(bytes.begin(), bytes.end(), job.data->begin());
        return TR_DONE;
    });
}

void SetClock(TransactionContext& job)
{
    if (!job.areaHolds(4)) {
        job.report(TR_LINE_ERROR);
        return;
    }
    // The value is decoded from the area before the port is opened.
    const TerminalTime value = TerminalTimeFromBytes(job.data->data());
    RunOnPort(job, [&](TerminalLink& link) -> int {
        if (const TransferCode code = WakeTerminal(link); code != TR_DONE)
            return code;
        if (const TransferCode code = ExchangeFrame(link, SetClockFrame(value), kStatusAnswerLength); code != TR_DONE)
            return code;
        // The terminal's status byte here carries no meaning; only the sum counts.
        return CheckAnswerSum(link.answer, kStatusAnswerLength) ? TR_CLOCK_SET : TR_CHECK_ERROR;
    });
}

std::map<std::uint32_t, Transaction> SetupJobs()
{
    // DeleteData is the transaction shared with the readout program; the other four are defined
    // above.
    return {
        {JOB_READ_SETUP, ReadSetup}, {JOB_WRITE_SETUP, WriteSetup}, {JOB_DELETE_DATA, DeleteData},
        {JOB_READ_CLOCK, ReadClock}, {JOB_SET_CLOCK, SetClock},
    };
}

} // namespace hlmini
