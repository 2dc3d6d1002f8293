#pragma once
// The frame every transaction shares: open the job's port, run the body on it, report the
// body's final code and close the port. A port that cannot be opened reports
// TR_PORT_ERROR, with the reason kept in job.openError, and the body never runs. A body that
// fails with TR_LINE_ERROR leaves the line's system error in job.lineError. Reports that come
// before the open (the deletion's first progress value) are the caller's.
#include "link/TerminalLink.h"
#include "link/TransferJob.h"

namespace hl {

// `body(TerminalLink&)` returns the transaction's final code; it may report progress and
// warnings through `job` on the way.
template <typename Body>
void RunOnPort(TransactionContext& job, Body body)
{
    TerminalLink link(job.profile);
    link.abort = job.abort;
    link.onSlowEcho = job.slowEcho;
    link.onSlowAnswer = job.slowAnswer;
    const TransferCode opened = job.openLine ? OpenLine(link, job.openLine()) : OpenComPort(link, job.device);
    if (opened != TR_DONE) {
        job.openError = link.openError;
        job.openDetail = link.openDetail;
        job.report(opened);
        return;
    }
    const int code = body(link);
    if (code == TR_LINE_ERROR && link.port)
        job.lineError = link.port->systemError();
    job.report(code); // the final report precedes the close, as requesters expect
    CloseComPort(link);
}

} // namespace hl
