/*
 * Builds the terminal's command frames and gives the lengths and sums that the link and the
 * simulator both check. frame4 lays down the code, two parameter bytes and their check byte; the
 * longer frames put extra bytes after the check byte and raise `size`. CommandFrameLength and
 * AnswerLength map a code to the length of its frame and of its answer. CheckAnswerSum tests an
 * answer's trailing sum byte using ByteSum.
 */
#include "protocol/Protocol.h"

namespace hl {

std::uint8_t CheckByte(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2)
{
    // The cast wraps the sum modulo 256. For example, 0E 60 00 gives 14 + 96 + 0 - 20 = 90, so the
    // check byte is 0x5A.
    return static_cast<std::uint8_t>(b0 + b1 + b2 - 20);
}

namespace {
Frame frame4(std::uint8_t code, std::uint8_t b1, std::uint8_t b2)
{
    Frame f;
    // Bytes 4 and 5 stay zero for four-byte frames, so the defaulted operator== can compare whole
    // arrays.
    f.bytes = {code, b1, b2, CheckByte(code, b1, b2), 0, 0};
    f.size = 4;
    return f;
}
} // namespace

Frame ReadBlockFrame(std::uint8_t high) { return frame4(CMD_READ_BLOCK, high, 0x00); }

Frame ReadClockFrame(std::uint8_t p1, std::uint8_t p2) { return frame4(CMD_READ_CLOCK, p1, p2); }

Frame WriteByteFrame(std::uint16_t address, std::uint8_t value)
{
    // The address goes high byte first: 0x6123 becomes 61 23. The value follows the check byte, so
    // the check covers only code and address.
    Frame f = frame4(CMD_WRITE_BYTE, address >> 8, address & 0xFF);
    f.bytes[4] = value;
    f.size = 5;
    return f;
}

Frame Clear32Frame(std::uint16_t address) { return frame4(CMD_CLEAR_32, address >> 8, address & 0xFF); }

Frame SetClockFrame(std::uint32_t t)
{
    // The clock goes low byte first and is split around the check byte. For example, 0x12345678
    // gives 11 78 56 chk 34 12, and only 78 and 56 enter the check.
    Frame f = frame4(CMD_SET_CLOCK, t & 0xFF, (t >> 8) & 0xFF);
    f.bytes[4] = (t >> 16) & 0xFF;
    f.bytes[5] = (t >> 24) & 0xFF;
    f.size = 6;
    return f;
}

// The end commands carry fixed parameter bytes whose check byte happens to equal the code.
Frame EndFrame() { return frame4(CMD_END, 0x0A, 0x0A); }
Frame DeleteEndFrame() { return frame4(CMD_END_DELETE, 0x0A, 0x0A); }

int CommandFrameLength(std::uint8_t code)
{
    switch (code) {
    // The wake-up is a bare code byte with no parameters or check byte.
    case CMD_WAKE_UP: return 1;
    case CMD_READ_CLOCK:
    case CMD_READ_BLOCK:
    case CMD_END:
    case CMD_END_DELETE:
    case CMD_CLEAR_32: return 4;
    case CMD_WRITE_BYTE: return 5;
    case CMD_SET_CLOCK: return 6;
    default: return 0;
    }
}

int AnswerLength(std::uint8_t code)
{
    switch (code) {
    case CMD_WAKE_UP: return kWakeAnswerLength;
    case CMD_READ_CLOCK: return kClockAnswerLength;
    case CMD_READ_BLOCK: return kBlockAnswerLength;
    case CMD_WRITE_BYTE:
    case CMD_END:
    case CMD_END_DELETE:
    case CMD_SET_CLOCK:
    case CMD_CLEAR_32: return kStatusAnswerLength;
    default: return 0;
    }
}

std::uint8_t ByteSum(const std::uint8_t* bytes, std::size_t count)
{
    std::uint8_t sum = 0;
    for (std::size_t i = 0; i < count; ++i)
        sum = static_cast<std::uint8_t>(sum + bytes[i]);
    return sum;
}

int CheckAnswerSum(const std::uint8_t* answer, int length)
{
    // This keeps answer[length - 1] inside the buffer. A length of 1 sums zero bytes, so it passes
    // only when that byte is 0.
    if (length < 1)
        return 0;
    return ByteSum(answer, static_cast<std::size_t>(length - 1)) == answer[length - 1] ? 1 : 0;
}

} // namespace hl
