/*
 * Tests SetupImage, the fixed-size byte image of a terminal's setup, through its field accessors.
 * 16-bit fields are little-endian and keep only their low bits, and the ident is a signed
 * big-endian 32-bit value. Flags are single bits of one byte and leave bits 5 to 7 alone, the key
 * count is stored plus 2 and the blink duration plus 256. A largest interval is stored as a span
 * above the smallest value, split into mantissa and exponent bytes, and read back with the
 * exponent taken modulo 32. Key names live in twenty 15-byte slots, and writes to a bad index or
 * the marker fix-up touch no other byte.
 */
#include "setup/core/SetupImage.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

using hlmini::SetupImage;

namespace {

std::vector<int> bytesAt(const SetupImage& image, int offset, int count)
{
    std::vector<int> out;
    for (int i = 0; i < count; ++i)
        out.push_back(image[offset + i]);
    return out;
}

TEST(SetupImage, NewImageDecodesToTheDefaults)
{
    const SetupImage image = SetupImage::NewImage();
    EXPECT_TRUE(image.flag(SetupImage::EventRecording));
    EXPECT_TRUE(image.flag(SetupImage::BatteryEnabled));
    EXPECT_FALSE(image.flag(SetupImage::AcousticOff));
    EXPECT_TRUE(image.flag(SetupImage::PromptOff));
    EXPECT_FALSE(image.flag(SetupImage::PromptDuringInterruption));
    EXPECT_EQ(image.get8(SetupImage::kPromptDuration), 232);
    EXPECT_EQ(image.get16(SetupImage::kSmallest1), 65000);
    EXPECT_EQ(image.largestInterval(SetupImage::kSmallest1), 65044);
    EXPECT_EQ(image.get16(SetupImage::kSmallest23), 0);
    EXPECT_EQ(image.largestInterval(SetupImage::kSmallest23), 0);
    EXPECT_EQ(image.get8(SetupImage::kIntervalCount), 0);
    EXPECT_EQ(image.get16(SetupImage::kSwitchOff), 65000);
    EXPECT_EQ(image.blinkDuration(), 42944);
    EXPECT_EQ(image.ident(), 0);
    EXPECT_EQ(image.keyCount(), 20);
    for (int k = 0; k < SetupImage::kKeyCount; ++k)
        EXPECT_EQ(image.keyNameBytes(k), "") << "key " << k;
    // A new image has no read marker and no known version, and its marker bytes at kMarker are
    // 0x6B 0x65.
    EXPECT_EQ(image[SetupImage::kReadMarker], 0);
    EXPECT_EQ(image[SetupImage::kVersionKnown], 0);
    EXPECT_EQ(bytesAt(image, SetupImage::kMarker, 2), (std::vector<int>{0x6B, 0x65}));
}

TEST(SetupImage, AllZeroImageHasKeyCountMinusTwo)
{
    SetupImage image;
    // keyCount() is byte kKeyCountPlus2 minus 2, so a zero byte reads -2 and setKeyCount(1) stores
    // 3.
    EXPECT_EQ(image.keyCount(), -2);
    image.setKeyCount(1);
    EXPECT_EQ(image[SetupImage::kKeyCountPlus2], 3);
    image.setKeyCount(20);
    EXPECT_EQ(image[SetupImage::kKeyCountPlus2], 22);
    EXPECT_EQ(image.keyCount(), 20);
}

TEST(SetupImage, EachFlagChangesAloneAndBitsFiveToSevenSurvive)
{
    const SetupImage::Flag flags[] = {SetupImage::AcousticOff, SetupImage::BatteryEnabled, SetupImage::PromptOff,
                                      SetupImage::EventRecording, SetupImage::PromptDuringInterruption};
    for (SetupImage::Flag f : flags) {
        SetupImage image;
        // Bits 5 to 7 are set beforehand, so a setFlag that rewrote the whole byte would be caught
        // clearing them.
        image[SetupImage::kFlags] = 0xE0;
        image.setFlag(f, true);
        EXPECT_EQ(image[SetupImage::kFlags], 0xE0 | (1 << f)) << "bit " << f;
        for (SetupImage::Flag other : flags)
            EXPECT_EQ(image.flag(other), other == f) << "bit " << f << " read " << other;
        image.setFlag(f, false);
        EXPECT_EQ(image[SetupImage::kFlags], 0xE0) << "bit " << f;

        // Starting from 0xFF, clearing one flag must clear only that bit.
        image[SetupImage::kFlags] = 0xFF;
        image.setFlag(f, false);
        EXPECT_EQ(image[SetupImage::kFlags], 0xFF & ~(1 << f)) << "bit " << f;
    }
}

TEST(SetupImage, FieldsStoreOnlyTheirLowBits)
{
    struct Case {
        int offset;
        int width;
        int value;
        std::vector<int> bytes;
        int readBack;
    };
    // Values wider than the field keep their low bits. For example, 0x12345 stores 45 23 and reads
    // back 0x2345, -1 reads back as 65535, and 300 in an 8-bit field stores 300 - 256 = 44.
    const Case cases[] = {
        {SetupImage::kSmallest23, 16, 65000, {0xE8, 0xFD}, 65000},
        {SetupImage::kSmallest1, 16, 0, {0x00, 0x00}, 0},
        {SetupImage::kSwitchOff, 16, 0x12345, {0x45, 0x23}, 0x2345},
        {SetupImage::kBlink, 16, -1, {0xFF, 0xFF}, 65535},
        {SetupImage::kPromptDuration, 8, 255, {0xFF}, 255},
        {SetupImage::kIntervalCount, 8, 300, {44}, 44},
        {SetupImage::kIntervalCount, 8, -1, {0xFF}, 255},
    };
    for (const Case& c : cases) {
        SetupImage image;
        // Marks the first byte past the field, so a write that spills over shows.
        image[c.offset + (c.width / 8)] = 0x5A;  // the byte after the field
        if (c.width == 16) {
            image.set16(c.offset, c.value);
            EXPECT_EQ(image.get16(c.offset), c.readBack) << c.offset << " " << c.value;
        } else {
            image.set8(c.offset, c.value);
            EXPECT_EQ(image.get8(c.offset), c.readBack) << c.offset << " " << c.value;
        }
        EXPECT_EQ(bytesAt(image, c.offset, c.width / 8), c.bytes) << c.offset << " " << c.value;
        EXPECT_EQ(image[c.offset + (c.width / 8)], 0x5A) << "neighbour of " << c.offset;
    }
}

TEST(SetupImage, IdentIsBigEndianAndSigned)
{
    struct Case {
        std::int32_t ident;
        std::vector<int> bytes;
    };
    // Big-endian with the sign kept: 99999999 is 0x05F5E0FF, and -1 and INT32_MIN come back as the
    // same negative numbers.
    const Case cases[] = {
        {12345678, {0x00, 0xBC, 0x61, 0x4E}},
        {99999999, {0x05, 0xF5, 0xE0, 0xFF}},
        {0, {0, 0, 0, 0}},
        {-1, {0xFF, 0xFF, 0xFF, 0xFF}},
        {INT32_MIN, {0x80, 0x00, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        SetupImage image;
        image.setIdent(c.ident);
        EXPECT_EQ(bytesAt(image, SetupImage::kIdent, 4), c.bytes) << c.ident;
        EXPECT_EQ(image.ident(), c.ident);
        // The byte before the ident and the kMarker byte stay zero, so setIdent wrote only its
        // four bytes.
        EXPECT_EQ(image[SetupImage::kIdent - 1], 0);
        EXPECT_EQ(image[SetupImage::kMarker], 0);
    }
}

TEST(SetupImage, SpanIsStoredAsMantissaAndExponent)
{
    struct Case {
        int smallest;
        int largest;
        int mantissa;
        int exponent;
        std::int64_t decoded;
    };
    // largestInterval is smallest + (mantissa << exponent). A span of 65000 gives mantissa 253 and
    // exponent 8 and reads back as 64768, losing 232, while spans up to 255 keep exponent 0 and
    // lose nothing. A negative difference keeps its low eight bits, so 0 - 300 = -300 stores 0xD4
    // = 212.
    const Case cases[] = {
        {0, 0, 0, 0, 0},
        {0, 255, 255, 0, 255},
        {0, 256, 128, 1, 256},
        {0, 65000, 253, 8, 64768},
        {10, 311, 150, 1, 310},
        {65000, 65044, 44, 0, 65044},
        {0, 65535, 255, 8, 65280},
        // A largest value below the smallest keeps the low 8 bits of the difference.
        {10, 9, 0xFF, 0, 10 + 255},
        {300, 0, 0xD4, 0, 300 + 0xD4},
    };
    // Both span fields use the same layout, with the mantissa at base + 2 and the exponent at base
    // + 3.
    for (int base : {SetupImage::kSmallest1, SetupImage::kSmallest23}) {
        for (const Case& c : cases) {
            SetupImage image;
            image.set16(base, c.smallest);
            image.setSpan(base, c.largest - c.smallest);
            EXPECT_EQ(image[base + 2], c.mantissa) << base << ": " << c.smallest << ".." << c.largest;
            EXPECT_EQ(image[base + 3], c.exponent) << base << ": " << c.smallest << ".." << c.largest;
            EXPECT_EQ(image.largestInterval(base), c.decoded) << base << ": " << c.smallest << ".." << c.largest;
            // setSpan must leave the smallest value in the first two bytes unchanged.
            EXPECT_EQ(image.get16(base), c.smallest);
        }
    }
}

TEST(SetupImage, EncodeSpanHandlesTheWholeIntRange)
{
    struct Case {
        int difference;
        int mantissa;
        int exponent;
    };
    // INT_MAX is shifted 23 times to fit in a byte, giving 255; 511 needs one shift and 512 needs
    // two. INT_MIN and -1 keep their low eight bits, 0x00 and 0xFF, with exponent 0.
    const Case cases[] = {{INT_MAX, 255, 23}, {INT_MIN, 0x00, 0}, {-1, 0xFF, 0}, {511, 255, 1}, {512, 128, 2}};
    for (const Case& c : cases) {
        // Both outputs start at 0x77, so a case that left either one unwritten would fail.
        std::uint8_t m = 0x77;
        std::uint8_t e = 0x77;
        SetupImage::EncodeSpan(c.difference, m, e);
        EXPECT_EQ(m, c.mantissa) << c.difference;
        EXPECT_EQ(e, c.exponent) << c.difference;
    }
}

TEST(SetupImage, LargestIntervalTakesAnyStoredExponent)
{
    struct Case {
        int smallest;
        int mantissa;
        int exponent;
        std::int64_t largest;
    };
    // The exponent is taken modulo 32, so 32 shifts by 0, 40 by 8 and 255 by 31. The sum is
    // 64-bit, so 255 << 31 does not overflow.
    const Case cases[] = {
        {100, 3, 32, 103},                                   // shift 0
        {100, 3, 40, 100 + (3 << 8)},                        // shift 8
        {65535, 255, 31, 65535 + (std::int64_t{255} << 31)},  // beyond 32 bits
        {0, 255, 255, std::int64_t{255} << 31},              // 255 mod 32 = 31
        {0, 1, 24, 1 << 24},
    };
    for (int base : {SetupImage::kSmallest1, SetupImage::kSmallest23}) {
        for (const Case& c : cases) {
            SetupImage image;
            image.set16(base, c.smallest);
            image[base + 2] = static_cast<std::uint8_t>(c.mantissa);
            image[base + 3] = static_cast<std::uint8_t>(c.exponent);
            EXPECT_EQ(image.largestInterval(base), c.largest) << base << " e=" << c.exponent;
        }
    }
}

TEST(SetupImage, BlinkDurationIsStoredPlus256)
{
    struct Case {
        int word;
        int seconds;
    };
    // The stored word is the seconds plus 256: word 0 reads -256, 255 reads -1 and 43200 reads
    // 42944, and setBlinkDuration writes the reverse.
    const Case cases[] = {{0, -256}, {255, -1}, {256, 0}, {43200, 42944}, {65256, 65000}};
    for (const Case& c : cases) {
        SetupImage image;
        image.set16(SetupImage::kBlink, c.word);
        EXPECT_EQ(image.blinkDuration(), c.seconds) << c.word;
        SetupImage written;
        written.setBlinkDuration(c.seconds);
        EXPECT_EQ(written.get16(SetupImage::kBlink), c.word) << c.seconds;
    }
}

TEST(SetupImage, KeyNamesStayInTheirFifteenBytes)
{
    struct Case {
        int index;
        std::string stored;
        std::string readBack;
    };
    // Exactly 15 bytes read back without a terminator, 16 bytes lose the last one, and bytes 0x80
    // to 0xFF pass through unchanged.
    const Case cases[] = {
        {0, "ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNO"},    // exactly 15, no terminator
        {0, "ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNO"},   // cut at 15 bytes
        {5, "Pause", "Pause"},
        {19, "Ende\xC4\xD6\xDC\x80", "Ende\xC4\xD6\xDC\x80"},
        {7, "", ""},
    };
    for (const Case& c : cases) {
        SetupImage image;
        // Neighbours filled completely; the slot itself holds a longer old name.
        for (int k = 0; k < SetupImage::kKeyCount; ++k)
            image.setKeyNameBytes(k, std::string(15, static_cast<char>('a' + k)));
        // kNames - 1 and kNames + 300 are the bytes just before and just after the twenty 15-byte
        // slots.
        image[SetupImage::kNames - 1] = 0x11;
        image[SetupImage::kNames + 300] = 0x22;

        image.setKeyNameBytes(c.index, c.stored);
        EXPECT_EQ(image.keyNameBytes(c.index), c.readBack) << c.index;
        const int start = SetupImage::kNames + 15 * c.index;
        // The slot bytes after the new name must be zero, clearing the old 15-letter name.
        for (int i = static_cast<int>(c.readBack.size()); i < 15; ++i)
            EXPECT_EQ(image[start + i], 0) << "slot " << c.index << " byte " << i;
        for (int k = 0; k < SetupImage::kKeyCount; ++k) {
            if (k != c.index) {
                EXPECT_EQ(image.keyNameBytes(k), std::string(15, static_cast<char>('a' + k))) << "neighbour " << k;
            }
        }
        EXPECT_EQ(image[SetupImage::kNames - 1], 0x11);
        EXPECT_EQ(image[SetupImage::kNames + 300], 0x22);
    }
}

TEST(SetupImage, KeyIndexOutsideTheSlotsTouchesNothing)
{
    SetupImage image = SetupImage::NewImage();
    const SetupImage before = image;
    // Indexes -1, 20 and 1000 lie outside the slots 0 to 19, so writing is ignored and reading
    // gives an empty string.
    for (int index : {-1, 20, 1000}) {
        image.setKeyNameBytes(index, "XYZ");
        EXPECT_EQ(image.keyNameBytes(index), "");
    }
    EXPECT_EQ(image, before);
}

TEST(SetupImage, MarkerFixUpWritesOnlyItsTwoBytes)
{
    SetupImage image;
    // i * 7 cut to a byte puts a known value in every position, so any byte that fixMarker changes
    // besides the marker shows up.
    for (int i = 0; i < SetupImage::kSize; ++i)
        image[i] = static_cast<std::uint8_t>(i * 7);
    SetupImage expected = image;
    // fixMarker may only set bytes 17 and 18, to 0x6B and 0x65.
    expected[17] = 0x6B;
    expected[18] = 0x65;
    image.fixMarker();
    EXPECT_EQ(image, expected);
}

} // namespace
