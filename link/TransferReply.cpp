#include "link/TransferReply.h"

#include "link/TransferJob.h"
#include "link/TransferTexts.h"

namespace hl {

QString TransferReply::failureText(int code) const
{
    if (code == TR_PORT_ERROR)
        return PortFailureText(openError_, device_);
    return code == TR_LINE_ERROR ? LineFailureText(lineError_) : TransferFailureText(code);
}

void TransferReply::setOpenFailure(OpenError why, std::string device)
{
    openError_ = why;
    device_ = std::move(device);
}

void TransferReply::deliver(int code, int value)
{
    const bool final = IsFinalCode(code);
    if (final)
        finalCode_ = code;
    emit report(code, value);
    if (final)
        emit finished(code);
}

} // namespace hl
