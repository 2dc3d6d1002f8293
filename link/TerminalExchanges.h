#pragma once
// The exchanges that the transactions of both programs are made of: a memory block read, a
// clock read, the writes that change the terminal's memory. Each wraps one command frame and
// judges the terminal's answer, under the error contract of TerminalLink.h.
#include "link/TerminalLink.h"
#include "protocol/TerminalTime.h"

namespace hl {

// CMD_READ_BLOCK for the 256 bytes from address high * 256. The whole answer (data, status,
// sum) stays in link.answer; the data is also copied to `out` (256 bytes) when given and the
// answer is sound.
// Returns: TR_DONE; TR_CHECK_ERROR when the status is not 0 or the sum is wrong;
// TR_LINE_ERROR when the exchange failed.
TransferCode ReadMemoryBlock(TerminalLink& link, std::uint8_t high, std::uint8_t* out = nullptr);

// CMD_READ_CLOCK with the profile's parameter bytes. The four clock bytes stay in
// link.answer as sent; `value` gets them decoded.
// Returns: TR_DONE; TR_CHECK_ERROR when the sum is wrong; TR_LINE_ERROR when the exchange failed.
TransferCode ReadTerminalClock(TerminalLink& link, TerminalTime* value);

// CMD_WRITE_BYTE of `value` at `address`, and CMD_CLEAR_32 of the 32 bytes from `address`.
// Returns: TR_DONE when the terminal accepted it; TR_CHECK_ERROR when it refused (status
// not 0 or sum wrong); TR_LINE_ERROR when the exchange failed.
TransferCode WriteMemoryByte(TerminalLink& link, std::uint16_t address, std::uint8_t value);
TransferCode ClearMemory32(TerminalLink& link, std::uint16_t address);

} // namespace hl
