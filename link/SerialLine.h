#pragma once
// One open serial line, as the frame layer needs it. The real port (PosixSerialLine) and
// test doubles sit behind this interface.
#include <cstdint>

namespace hl {

class SerialLine {
public:
    virtual ~SerialLine() = default;

    // Writes `count` bytes. Returns false when the system call fails or writes less.
    virtual bool write(const std::uint8_t* bytes, int count) = 0;

    // Reads up to `count` bytes. Returns as soon as `count` bytes have arrived, or when the
    // line's total read time-out has passed since the call, with what arrived by then:
    // the number of bytes read (0..count). Returns -1 when the system call fails.
    virtual int read(std::uint8_t* bytes, int count) = 0;
};

} // namespace hl
