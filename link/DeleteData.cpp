#include "link/DeleteData.h"

#include "link/RunOnPort.h"

namespace hl {

namespace {
// One clearing exchange: a failed exchange is a line error, a refusal a checksum error.
// Returns 0 when it succeeded, else the final code.
int clearStep(TerminalLink& link, const Frame& frame, bool bothZero)
{
    if (!ExchangeFrame(link, frame, kStatusAnswerLength))
        return TR_LINE_ERROR;
    const bool accepted = bothZero ? (link.answer[0] == 0 && link.answer[1] == 0)
                                   : StatusAccepted(link.answer) != 0;
    return accepted ? 0 : TR_CHECK_ERROR;
}
} // namespace

void DeleteData(TransactionContext& job)
{
    job.report(TR_PROGRESS, 2);
    RunOnPort(job, [&](TerminalLink& link) -> int {
        if (!WakeTerminal(link))
            return TR_LINE_ERROR;
        job.report(TR_PROGRESS, 4);

        // Single bytes up to the first 32-byte boundary of the record memory.
        for (std::uint16_t a = kRecordStart; a < 0x6160; ++a) {
            if (int code = clearStep(link, WriteByteFrame(a, 0), false))
                return code;
            if (a == kRecordStart)
                job.report(TR_PROGRESS, 4);
        }
        // 32-byte clears up to the last full block below 0x7FE0.
        for (int k = 0; k < 244; ++k) {
            if (int code = clearStep(link, Clear32Frame(static_cast<std::uint16_t>(0x6160 + 32 * k)), true))
                return code;
            if (k % 10 == 0)
                job.report(TR_PROGRESS, 3072 * k / 7845 + 4);
        }
        // Single bytes to 0x7FFE; the memory's last byte is never written.
        for (std::uint16_t a = 0x7FE0; a <= 0x7FFE; ++a) {
            if (int code = clearStep(link, WriteByteFrame(a, 0), false))
                return code;
        }
        if (!SendDeleteEndCommand(link))
            return TR_LINE_ERROR;
        job.report(TR_PROGRESS, 100);
        return SendEndCommand(link) ? TR_DONE : TR_LINE_ERROR;
    });
}

} // namespace hl
