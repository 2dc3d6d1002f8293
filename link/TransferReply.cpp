/*
 * Turns the failure reasons the worker stores before a final code into the user's box text, and
 * relays each delivered report as signals: report always, then finished only for a final code.
 */
#include "link/TransferReply.h"

#include "link/TransferJob.h"
#include "link/TransferTexts.h"

namespace hl {

QString TransferReply::failureText(int code) const
{
    QString text;
    if (code == TR_PORT_ERROR)
        text = PortFailureText(openError_, device_, detail_);
    else
        text = code == TR_LINE_ERROR ? LineFailureText(lineError_) : TransferFailureText(code);
    // The incomplete-setup note is added only to a non-empty text, so a code without its own text
    // stays empty.
    return setupIncomplete_ && !text.isEmpty() ? text + QStringLiteral("\n\n") + IncompleteSetupText() : text;
}

void TransferReply::setOpenFailure(OpenError why, std::string device, std::string detail)
{
    openError_ = why;
    device_ = std::move(device);
    detail_ = std::move(detail);
}

void TransferReply::release()
{
    if (released_)
        return;
    released_ = true;
    emit released();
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
