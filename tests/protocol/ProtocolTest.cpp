/*
 * Checks the byte frames built for the terminal's commands and the sum check on its answers. Each
 * frame keeps its bytes in a fixed array plus a size, and its first byte is the command code.
 * CommandFrameLength of that code must equal the built size, so the two stay in step. AnswerLength
 * gives the byte count of the reply to each command code, and 0 for a code it does not know.
 */
#include "protocol/Protocol.h"

#include <gtest/gtest.h>

#include <vector>

using namespace hl;

namespace {
// Copies only the first size bytes; the rest of the fixed array plays no part in the comparison.
std::vector<int> bytesOf(const Frame& f) { return std::vector<int>(f.bytes.begin(), f.bytes.begin() + f.size); }
} // namespace

TEST(Protocol, FramesCarryTheirCheckByte)
{
    struct Case {
        const char* name;
        Frame frame;
        std::vector<int> bytes;
    };
    // In the set-clock frames the 32-bit value is sent low byte first, split around the fourth
    // byte: 0x56E5232D becomes 2D 23, then 4D, then E5 56.
    const Case cases[] = {
        {"read block 60", ReadBlockFrame(0x60), {0x0E, 0x60, 0x00, 0x5A}},
        {"read block 61", ReadBlockFrame(0x61), {0x0E, 0x61, 0x00, 0x5B}},
        {"read block 7F", ReadBlockFrame(0x7F), {0x0E, 0x7F, 0x00, 0x79}},
        {"read clock, setup", ReadClockFrame(0x60, 0x00), {0x0B, 0x60, 0x00, 0x57}},
        {"read clock, readout", ReadClockFrame(0x00, 0x00), {0x0B, 0x00, 0x00, 0xF7}},
        {"write 7 to 6023", WriteByteFrame(0x6023, 7), {0x0C, 0x60, 0x23, 0x7B, 0x07}},
        {"write 0 to 7FFE", WriteByteFrame(0x7FFE, 0), {0x0C, 0x7F, 0xFE, 0x75, 0x00}},
        {"clear 6160", Clear32Frame(0x6160), {0x13, 0x61, 0x60, 0xC0}},
        {"clear 7FC0", Clear32Frame(0x7FC0), {0x13, 0x7F, 0xC0, 0x3E}},
        {"set clock 15.06.2000", SetClockFrame(0x56E5232D), {0x11, 0x2D, 0x23, 0x4D, 0xE5, 0x56}},
        {"set clock 06.12.2026", SetClockFrame(0xA27057E4), {0x11, 0xE4, 0x57, 0x38, 0x70, 0xA2}},
        {"end", EndFrame(), {0x0F, 0x0A, 0x0A, 0x0F}},
        {"end delete", DeleteEndFrame(), {0x10, 0x0A, 0x0A, 0x10}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bytesOf(c.frame), c.bytes) << c.name;
        EXPECT_EQ(CommandFrameLength(c.frame.bytes[0]), c.frame.size) << c.name;
    }
}

TEST(Protocol, AnswerSumCoversEveryByteButTheLast)
{
    struct Case {
        std::vector<std::uint8_t> answer;
        int ok;
    };
    // The last byte must equal the low byte of the sum of all the bytes before it: FF+FF = 0x1FE
    // gives FE. A one-byte answer has nothing before it to sum and fails, and so does an empty
    // one.
    const Case cases[] = {
        {{0x00, 0x00}, 1},
        {{0x00, 0x01}, 0},
        {{0x01, 0x01}, 1},
        {{0x05, 0x05}, 1},
        {{0x05, 0x06}, 0},
        {{0x2D, 0x23, 0xE5, 0x56, 0x8B}, 1}, // 2D+23+E5+56 = 0x18B
        {{0xFF, 0xFF, 0xFE}, 1},
        {{0x42}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckAnswerSum(c.answer.data(), static_cast<int>(c.answer.size())), c.ok);
    EXPECT_EQ(CheckAnswerSum(nullptr, 0), 0);
}

TEST(Protocol, AnswerLengths)
{
    EXPECT_EQ(AnswerLength(CMD_WAKE_UP), 4);
    // A block read answers with far more bytes than any other command, so the caller must size its
    // buffer from this value.
    EXPECT_EQ(AnswerLength(CMD_READ_BLOCK), 258);
    EXPECT_EQ(AnswerLength(CMD_READ_CLOCK), 5);
    for (std::uint8_t code : {CMD_WRITE_BYTE, CMD_SET_CLOCK, CMD_CLEAR_32, CMD_END, CMD_END_DELETE})
        EXPECT_EQ(AnswerLength(code), 2) << int(code);
    // The unknown code 0x42 has neither an answer length nor a command frame length.
    EXPECT_EQ(AnswerLength(0x42), 0);
    EXPECT_EQ(CommandFrameLength(0x42), 0);
}
