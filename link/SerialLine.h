#pragma once
// One open serial line, as the frame layer needs it. The real port (PosixSerialLine) and
// test doubles sit behind this interface. Its calls follow the link layer's error contract
// (TerminalLink.h): they return a TransferCode.
#include "link/TransferJob.h"

#include <cstdint>

namespace hl {

class SerialLine {
public:
    virtual ~SerialLine() = default;

    // Writes `count` bytes.
    // Returns: TR_DONE when all were written; TR_LINE_ERROR when the system call fails or
    // writes less.
    virtual TransferCode write(const std::uint8_t* bytes, int count) = 0;

    // Reads up to `count` bytes. Returns as soon as `count` bytes have arrived, or when the
    // line's total read time-out has passed since the call, with what arrived by then.
    // Returns: TR_DONE with `*got` the number of bytes read (0..count, fewer after the
    // time-out); TR_LINE_ERROR when the system call fails or the device went away (`*got`
    // then counts what arrived before).
    virtual TransferCode read(std::uint8_t* bytes, int count, int* got) = 0;

    // The system's error number (errno) behind the first TR_LINE_ERROR of this line, kept so
    // that the user and a field report learn the cause; 0 while no call failed with one (a
    // device that hung up without an error, a time-out, a line without system calls).
    virtual int systemError() const { return 0; }
    // Reads one command byte's echo: as read() of one byte. A line whose round trip varies
    // by more than a serial line's (a network) may wait longer than the read time-out.
    virtual TransferCode readEcho(std::uint8_t* byte, int* got) { return read(byte, 1, got); }

    // Drops every byte that has arrived and not been read, without waiting, so that a late
    // answer to an earlier request is never taken for the answer to the next.
    // Returns: TR_DONE; TR_LINE_ERROR when the system call fails or the device went away.
    virtual TransferCode drainInput() { return TR_DONE; }
};

} // namespace hl
