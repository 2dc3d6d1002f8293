#include "link/TransferReply.h"

#include "link/TransferJob.h"

namespace hl {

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
