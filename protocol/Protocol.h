#pragma once
// The terminal's byte protocol: command codes, frame builders, answer lengths and sums.
// Pure functions, shared by the PC side (link/) and the terminal simulator (sim/).
#include <array>
#include <cstddef>
#include <cstdint>

namespace hl {

enum CommandCode : std::uint8_t {
    CMD_WAKE_UP = 0x0A,
    CMD_READ_CLOCK = 0x0B,
    CMD_WRITE_BYTE = 0x0C,
    CMD_READ_BLOCK = 0x0E,
    CMD_END = 0x0F,
    CMD_END_DELETE = 0x10,
    CMD_SET_CLOCK = 0x11,
    CMD_CLEAR_32 = 0x13,
};

// The terminal memory that the programs address.
inline constexpr std::uint16_t kMemoryStart = 0x6000;
inline constexpr std::uint16_t kMemoryLast = 0x7FFF;
inline constexpr int kMemorySize = 8192;
inline constexpr int kBlockSize = 256;
// First address of the record memory; an end pointer with this value means "no records".
inline constexpr std::uint16_t kRecordStart = 0x615A;
// Image offset of the 16-bit little-endian end pointer of the recorded data.
inline constexpr int kEndPointerOffset = 33;

// Answer lengths, sum byte included.
inline constexpr int kWakeAnswerLength = 4;   // no sum
inline constexpr int kBlockAnswerLength = 258; // 256 data, status, sum
inline constexpr int kClockAnswerLength = 5;   // 4 clock bytes, sum
inline constexpr int kStatusAnswerLength = 2;  // status, sum
// The longest answer is 258 bytes; the link's answer buffer has room to spare.
inline constexpr int kAnswerBufferSize = 300;

// One command frame of 4 to 6 bytes.
struct Frame {
    std::array<std::uint8_t, 6> bytes{};
    int size = 0;
    const std::uint8_t* data() const { return bytes.data(); }
    bool operator==(const Frame&) const = default;
};

// (b0 + b1 + b2 - 20) mod 256: the check byte that every frame but the wake-up carries.
std::uint8_t CheckByte(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2);

Frame ReadBlockFrame(std::uint8_t high);                         // 0E hi 00 chk
Frame ReadClockFrame(std::uint8_t p1, std::uint8_t p2);          // 0B p1 p2 chk
Frame WriteByteFrame(std::uint16_t address, std::uint8_t value); // 0C hi lo chk value
Frame Clear32Frame(std::uint16_t address);                       // 13 hi lo chk
Frame SetClockFrame(std::uint32_t terminalTime);                 // 11 t0 t1 chk t2 t3
Frame EndFrame();                                                // 0F 0A 0A 0F
Frame DeleteEndFrame();                                          // 10 0A 0A 10

// Length of a whole command frame that starts with `code` (4..6), or 0 for a code the
// terminal does not know. The wake-up is a single byte and has length 1.
int CommandFrameLength(std::uint8_t code);
// Length of the terminal's answer to `code`, or 0 for an unknown code.
int AnswerLength(std::uint8_t code);

// Sum modulo 256 of `count` bytes.
std::uint8_t ByteSum(const std::uint8_t* bytes, std::size_t count);
// 1 when the last of `length` bytes equals the sum of the length - 1 bytes before it, else 0.
// A length below 1 yields 0.
int CheckAnswerSum(const std::uint8_t* answer, int length);

} // namespace hl
