/*
 * Each exchange sends one frame through ExchangeFrame or ExchangeStatusFrame and then judges the
 * answer, turning a bad status or sum into TR_CHECK_ERROR while passing a line failure's code on
 * unchanged.
 */
#include "link/TerminalExchanges.h"

#include <algorithm>

namespace hl {

TransferCode ReadMemoryBlock(TerminalLink& link, std::uint8_t high, std::uint8_t* out)
{
    if (const TransferCode code = ExchangeFrame(link, ReadBlockFrame(high), kBlockAnswerLength); code != TR_DONE)
        return code;
    // The status byte follows the 256 data bytes. `out` is written only after both checks pass, so
    // a caller never receives data from an unsound answer.
    if (link.answer[kBlockSize] != 0 || !CheckAnswerSum(link.answer, kBlockAnswerLength))
        return TR_CHECK_ERROR;
    if (out)
        std::copy(link.answer, link.answer + kBlockSize, out);
    return TR_DONE;
}

TransferCode ReadTerminalClock(TerminalLink& link, TerminalTime* value)
{
    const Frame frame = ReadClockFrame(link.profile.clockParam1, link.profile.clockParam2);
    if (const TransferCode code = ExchangeFrame(link, frame, kClockAnswerLength); code != TR_DONE)
        return code;
    if (!CheckAnswerSum(link.answer, kClockAnswerLength))
        return TR_CHECK_ERROR;
    *value = TerminalTimeFromBytes(link.answer);
    return TR_DONE;
}

TransferCode WriteMemoryByte(TerminalLink& link, std::uint16_t address, std::uint8_t value)
{
    return ExchangeStatusFrame(link, WriteByteFrame(address, value));
}

TransferCode ClearMemory32(TerminalLink& link, std::uint16_t address)
{
    return ExchangeStatusFrame(link, Clear32Frame(address));
}

} // namespace hl
