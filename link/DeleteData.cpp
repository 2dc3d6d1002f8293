#include "link/DeleteData.h"

#include "link/RunOnPort.h"
#include "link/TerminalExchanges.h"

namespace hl {

void DeleteData(TransactionContext& job)
{
    job.report(TR_PROGRESS, 2);
    RunOnPort(job, [&](TerminalLink& link) -> int {
        if (const TransferCode code = WakeTerminal(link); code != TR_DONE)
            return code;
        job.report(TR_PROGRESS, 4);
        return ClearRecordMemory(job, link);
    });
}

TransferCode ClearRecordMemory(const TransactionContext& job, TerminalLink& link)
{
    // Single bytes up to the first 32-byte boundary of the record memory.
    for (std::uint16_t a = kRecordStart; a < 0x6160; ++a) {
        if (const TransferCode code = WriteMemoryByte(link, a, 0); code != TR_DONE)
            return code;
        if (a == kRecordStart)
            job.report(TR_PROGRESS, 4);
    }
    // 32-byte clears up to the last full block below 0x7FE0.
    for (int k = 0; k < 244; ++k) {
        if (const TransferCode code = ClearMemory32(link, static_cast<std::uint16_t>(0x6160 + 32 * k));
            code != TR_DONE)
            return code;
        if (k % 10 == 0)
            job.report(TR_PROGRESS, 3072 * k / 7845 + 4);
    }
    // Single bytes to 0x7FFE; the memory's last byte is never written.
    for (std::uint16_t a = 0x7FE0; a <= 0x7FFE; ++a) {
        if (const TransferCode code = WriteMemoryByte(link, a, 0); code != TR_DONE)
            return code;
    }
    if (const TransferCode code = SendDeleteEndCommand(link); code != TR_DONE)
        return code;
    job.report(TR_PROGRESS, 100);
    return SendEndCommand(link);
}

} // namespace hl
