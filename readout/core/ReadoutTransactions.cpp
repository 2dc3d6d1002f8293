#include "readout/core/ReadoutTransactions.h"

#include "link/DeleteData.h"
#include "link/RunOnPort.h"
#include "readout/core/DataImage.h"

#include <algorithm>

namespace hlminid {

using namespace hl;

void ReadData(TransactionContext& job)
{
    if (!job.data || job.data->size() < static_cast<std::size_t>(DataImage::kReadTime)) {
        job.report(TR_LINE_ERROR);
        return;
    }
    RunOnPort(job, [&](TerminalLink& link) -> int {
        TransferArea& area = *job.data;
        job.report(TR_PROGRESS, 2);
        std::uint8_t major = 0, minor = 0;
        if (!WakeTerminal(link, &major, &minor))
            return TR_LINE_ERROR;
        area[DataImage::kVersionMajor] = major;
        area[DataImage::kVersionMinor] = minor;
        job.report(TR_PROGRESS, 4);

        for (int k = 0; k < kMemorySize / kBlockSize; ++k) {
            if (!ExchangeFrame(link, ReadBlockFrame(static_cast<std::uint8_t>(0x60 + k)), kBlockAnswerLength))
                return TR_LINE_ERROR;
            if (link.answer[kBlockSize] != 0 || !CheckAnswerSum(link.answer, kBlockAnswerLength))
                return TR_CHECK_ERROR;
            std::copy(link.answer, link.answer + kBlockSize, area.begin() + kBlockSize * k);
            job.report(TR_PROGRESS, 3 * k + 4);
        }

        if (!ExchangeFrame(link, ReadClockFrame(job.profile.clockParam1, job.profile.clockParam2), kClockAnswerLength))
            return TR_LINE_ERROR;
        if (!CheckAnswerSum(link.answer, kClockAnswerLength))
            return TR_CHECK_ERROR;
        std::copy(link.answer, link.answer + 4, area.begin() + DataImage::kReadClock);
        area[DataImage::kClockRead] = 1;
        return TR_DONE;
    });
}

std::map<std::uint32_t, Transaction> ReadoutJobs() { return {{JOB_READ_DATA, ReadData}, {JOB_DELETE_DATA, DeleteData}}; }

} // namespace hlminid
