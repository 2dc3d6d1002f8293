/*
 * Tests the conversion between a SetupImage and the SetupEditValues that the setup pages edit.
 * LoadEditValues decodes each field as stored, even nonsense, and StoreEditValues writes the
 * values back into an existing image, returning false on failure. Storing unchanged values must
 * give the image back byte for byte, and bytes that no page edits stay as they were. Each flag bit
 * moves alone, numbers are cut to their byte widths and spans lose their low bits above 255. One
 * name with a character outside Windows-1252 refuses the whole store and leaves the image
 * untouched.
 */
#include "setup/core/SetupEditValues.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace {

using hlmini::LoadEditValues;
using hlmini::SetupEditValues;
using hlmini::SetupImage;
using hlmini::StoreEditValues;

// Returns image bytes as ints, so that gtest prints any mismatch as numbers rather than
// characters.
std::vector<int> Bytes(const SetupImage& image, int from, int count)
{
    std::vector<int> out;
    for (int i = from; i < from + count; ++i)
        out.push_back(image[i]);
    return out;
}

// An image as a terminal might hold it: every byte set, reserved areas and flag bits 5-7
// included, spans in their normal form (mantissa >= 128 whenever the exponent is non-zero).
SetupImage BusyImage()
{
    SetupImage image;
    for (int i = 0; i < SetupImage::kSize; ++i)
        image[i] = static_cast<std::uint8_t>(i * 37 + 11);
    image[0] = 0xE0 | 0x15;  // bits 5-7 set; acoustic off, prompt off, interruption prompt
    image[4] = 200;          // 2nd/3rd span mantissa, exponent 3
    image[5] = 3;
    image[8] = 150;          // 1st span mantissa, exponent 1
    image[9] = 1;
    image[19] = 9;           // 7 keys
    for (int k = 0; k < SetupImage::kKeyCount; ++k)
        image.setKeyNameBytes(k, k % 2 ? std::string("Pause") : std::string("Au\xDF" "endienst-Nord"));
    return image;
}

TEST(SetupEditValuesLoad, NewImageDecodesToItsDefaults)
{
    const SetupEditValues v = LoadEditValues(SetupImage::NewImage());
    EXPECT_EQ(v.storageMethod, 0);
    EXPECT_EQ(v.batteryEnabled, 1);
    EXPECT_EQ(v.acousticMessages, 1);
    EXPECT_EQ(v.promptActive, 0);
    EXPECT_EQ(v.promptDuration, 232);
    EXPECT_EQ(v.smallest1, 65000);
    EXPECT_EQ(v.keyTimeout, 65000);
    // 65044 is the smallest value 65000 plus a stored span of mantissa 44 with exponent 0.
    EXPECT_EQ(v.largest1, 65044);
    EXPECT_EQ(v.smallest23, 0);
    EXPECT_EQ(v.largest23, 0);
    EXPECT_EQ(v.intervalCount, 0);
    EXPECT_EQ(v.promptDuringInterruption, 0);
    EXPECT_EQ(v.switchOff, 65000);
    // 42944 is the stored blink word 43200 less 256.
    EXPECT_EQ(v.blinkDuration, 42944);
    EXPECT_EQ(v.ident, 0);
    EXPECT_EQ(v.keyCount, 20);
    for (const QString& name : v.names)
        EXPECT_TRUE(name.isEmpty());
}

TEST(SetupEditValuesLoad, OddImagesDecodeAsStored)
{
    SetupImage image;  // never set up
    // Together these are the four ident bytes, which NumbersAreCutToTheirBytes shows at bytes 13
    // to 16, so all 0xFF reads as ident -1.
    image[SetupImage::kIdent] = image[14] = image[15] = image[16] = 0xFF;
    image.setKeyNameBytes(3, "\x80" "14 Zeichen lan");  // 15 bytes, no terminator
    const SetupEditValues v = LoadEditValues(image);
    // A zero byte 19 minus 2 gives -2, and a zero blink word less 256 gives -256. The zero flags
    // byte decodes as storage method 1, prompt active and acoustic messages on, because the stores
    // below set these three values by clearing bits.
    EXPECT_EQ(v.keyCount, -2);
    EXPECT_EQ(v.blinkDuration, -256);
    EXPECT_EQ(v.ident, -1);
    EXPECT_EQ(v.storageMethod, 1);
    EXPECT_EQ(v.promptActive, 1);
    EXPECT_EQ(v.acousticMessages, 1);
    // The slot's 15 bytes are read whole without a terminator, and 0x80 decodes as the euro sign
    // in Windows-1252.
    EXPECT_EQ(v.names[3], QStringLiteral("\u20AC14 Zeichen lan"));
}

TEST(SetupEditValuesStore, UnchangedValuesLeaveTheImageByteForByte)
{
    // BusyImage adds what NewImage lacks: filled reserved bytes, flag bits 5 to 7 and a span with
    // a non-zero exponent. A store of unchanged values must keep all of them.
    for (const SetupImage& original : {SetupImage::NewImage(), BusyImage()}) {
        SetupImage image = original;
        ASSERT_TRUE(StoreEditValues(image, LoadEditValues(image)));
        EXPECT_EQ(Bytes(image, 0, SetupImage::kSize), Bytes(original, 0, SetupImage::kSize));
    }
}

TEST(SetupEditValuesStore, BytesNoPageEditsAreNeverTouched)
{
    const SetupImage original = BusyImage();
    SetupImage image = original;
    SetupEditValues v = LoadEditValues(image);
    // Change everything that can be changed.
    v.ident = 4711;
    v.keyCount = 3;
    for (QString& name : v.names)
        name = QStringLiteral("x");
    v.blinkDuration = 5;
    v.acousticMessages = !v.acousticMessages;
    v.batteryEnabled = !v.batteryEnabled;
    v.switchOff = 17;
    v.storageMethod = 1 - v.storageMethod;
    v.promptActive = 1;
    v.largest1 = 900;
    v.smallest1 = 100;
    v.largest23 = 50;
    v.smallest23 = 40;
    v.promptDuration = 9;
    v.intervalCount = 3;
    v.promptDuringInterruption = 0;
    ASSERT_TRUE(StoreEditValues(image, v));
    // Bits 5 to 7 of the flags byte, the marker at 17 and 18, bytes 22 to 34 and everything from
    // 335 on must survive every change. Byte 335 is the first byte after the 20 name slots of 15
    // bytes that start at byte 35.
    EXPECT_EQ(image[0] & 0xE0, original[0] & 0xE0);
    EXPECT_EQ(Bytes(image, 17, 2), Bytes(original, 17, 2));
    EXPECT_EQ(Bytes(image, 22, 13), Bytes(original, 22, 13));
    EXPECT_EQ(Bytes(image, 335, SetupImage::kSize - 335), Bytes(original, 335, SetupImage::kSize - 335));
    EXPECT_EQ(LoadEditValues(image).ident, 4711);
}

// Each check box and the radio group move exactly one bit of the flags byte.
TEST(SetupEditValuesStore, EachFlagBitChangesAlone)
{
    struct Case {
        const char* what;
        std::function<void(SetupEditValues&)> change;
        std::uint8_t flags;  // expected, starting from 0xE0 | 0x0E (new image plus bits 5-7)
    } const cases[] = {
        {"acoustic off", [](SetupEditValues& v) { v.acousticMessages = 0; }, 0xEF},
        {"battery blocked", [](SetupEditValues& v) { v.batteryEnabled = 0; }, 0xEC},
        {"prompt on", [](SetupEditValues& v) { v.promptActive = 1; }, 0xEA},
        {"daily statistics", [](SetupEditValues& v) { v.storageMethod = 1; }, 0xE6},
        {"no method selected", [](SetupEditValues& v) { v.storageMethod = -1; }, 0xE6},
        {"prompt in interruption", [](SetupEditValues& v) { v.promptDuringInterruption = 1; }, 0xFE},
        {"indeterminate check", [](SetupEditValues& v) { v.batteryEnabled = 2; }, 0xEE},
    };
    // The flags start at 0xEE. For example, storageMethod 1 clears bit 3, turning 0xEE into 0xE6,
    // and -1 does the same, while batteryEnabled 2 leaves the byte at 0xEE.
    for (const Case& c : cases) {
        SetupImage image = SetupImage::NewImage();
        image[0] = 0xEE;
        SetupEditValues v = LoadEditValues(image);
        c.change(v);
        ASSERT_TRUE(StoreEditValues(image, v));
        EXPECT_EQ(image[0], c.flags) << c.what;
    }
}

TEST(SetupEditValuesStore, PromptOffStoresTimeOutAndKeepsLargestAbsolute)
{
    SetupImage image = SetupImage::NewImage();
    SetupEditValues v = LoadEditValues(image);
    v.keyTimeout = 100;
    v.smallest1 = 12345;  // greyed while the prompt is off: overwritten by the time-out
    ASSERT_TRUE(StoreEditValues(image, v));
    // With the prompt off, the time-out 100 becomes the smallest value, little-endian at bytes 6
    // and 7. The largest stays 65044, so the span 64944 is stored as mantissa 253, exponent 8.
    EXPECT_EQ(Bytes(image, 6, 4), (std::vector<int>{0x64, 0x00, 253, 8}));
    const SetupEditValues back = LoadEditValues(image);
    EXPECT_EQ(back.smallest1, 100);
    EXPECT_EQ(back.keyTimeout, 100);
    // The stored span reads back as 253 << 8 = 64768, so the largest comes back as 100 + 64768 =
    // 64868 and not as 65044.
    EXPECT_EQ(back.largest1, 64868);
}

TEST(SetupEditValuesStore, PromptOnStoresSmallestAndIgnoresTimeOut)
{
    SetupImage image = SetupImage::NewImage();
    SetupEditValues v = LoadEditValues(image);
    v.promptActive = 1;
    v.smallest1 = 30;
    v.largest1 = 60;
    v.keyTimeout = 999;
    ASSERT_TRUE(StoreEditValues(image, v));
    // The smallest value 30 takes the place of the time-out, and the span 60 - 30 = 30 fits in a
    // byte, so the exponent is 0.
    EXPECT_EQ(Bytes(image, 6, 4), (std::vector<int>{0x1E, 0x00, 0x1E, 0x00}));
}

TEST(SetupEditValuesStore, SpansLoseLowBitsOnlyAbove255)
{
    struct Case {
        int smallest, largest;
        int mantissa, exponent, shown;
    } const cases[] = {
        {0, 255, 255, 0, 255},
        {0, 256, 128, 1, 256},
        {10, 311, 150, 1, 310},
        {0, 65000, 253, 8, 64768},
        {500, 500, 0, 0, 500},
    };
    // Worked case: 311 - 10 = 301 is above 255, so it is halved once to mantissa 150, exponent 1,
    // and reads back as 10 + 300 = 310. Equal smallest and largest give a zero span.
    for (const Case& c : cases) {
        SetupImage image = SetupImage::NewImage();
        SetupEditValues v = LoadEditValues(image);
        v.smallest23 = c.smallest;
        v.largest23 = c.largest;
        ASSERT_TRUE(StoreEditValues(image, v));
        EXPECT_EQ(Bytes(image, 4, 2), (std::vector<int>{c.mantissa, c.exponent})) << c.largest;
        EXPECT_EQ(LoadEditValues(image).largest23, c.shown) << c.largest;
    }
}

TEST(SetupEditValuesStore, NumbersAreCutToTheirBytes)
{
    SetupImage image = SetupImage::NewImage();
    SetupEditValues v = LoadEditValues(image);
    // Each value is too wide for its field, so only its low bytes reach the image. For example,
    // 300 leaves 0x2C at byte 1, -1 leaves 0xFF at byte 10, and 65543 leaves 7, 0 at bytes 11 and
    // 12.
    v.ident = 12345678;
    v.promptDuration = 300;    // 0x12C
    v.intervalCount = -1;
    v.switchOff = 65536 + 7;
    v.blinkDuration = 65000;   // + 256 = 0xFEE8
    v.keyCount = 5;
    ASSERT_TRUE(StoreEditValues(image, v));
    // The ident is written big-endian, since 12345678 is 0x00BC614E.
    EXPECT_EQ(Bytes(image, 13, 4), (std::vector<int>{0x00, 0xBC, 0x61, 0x4E}));
    EXPECT_EQ(image[1], 0x2C);
    EXPECT_EQ(image[10], 0xFF);
    EXPECT_EQ(Bytes(image, 11, 2), (std::vector<int>{7, 0}));
    // The blink word holds the duration plus 256, little-endian, and byte 19 holds the key count
    // plus 2.
    EXPECT_EQ(Bytes(image, 20, 2), (std::vector<int>{0xE8, 0xFE}));
    EXPECT_EQ(image[19], 7);
}

TEST(SetupEditValuesStore, NamesOfDisabledKeysAreStoredToo)
{
    SetupImage image = SetupImage::NewImage();
    SetupEditValues v = LoadEditValues(image);
    // Key count 5 leaves keys 6 to 20 unused, yet their names are still written.
    v.keyCount = 5;
    for (int k = 0; k < SetupImage::kKeyCount; ++k)
        v.names[static_cast<std::size_t>(k)] = QStringLiteral("Taste %1").arg(k + 1);
    ASSERT_TRUE(StoreEditValues(image, v));
    EXPECT_EQ(image[19], 7);
    EXPECT_EQ(image.keyNameBytes(5), "Taste 6");
    EXPECT_EQ(image.keyNameBytes(19), "Taste 20");
}

TEST(SetupEditValuesStore, ShortenedNameLeavesZerosAndNeighboursAlone)
{
    SetupImage image = SetupImage::NewImage();
    image.setKeyNameBytes(0, "Nachbar links!!");
    image.setKeyNameBytes(1, "Fuenfzehn Zeich");
    image.setKeyNameBytes(2, "Nachbar rechts!");
    SetupEditValues v = LoadEditValues(image);
    ASSERT_EQ(v.names[1].size(), 15);
    v.names[1] = QStringLiteral("Büro");
    v.names[1].chop(1);  // "Bür": three characters, one of them outside ASCII
    ASSERT_TRUE(StoreEditValues(image, v));
    // Name slot 1 starts at byte 35 + 15 and holds the three Windows-1252 bytes, then zeros over
    // the rest of the old 15-character name.
    EXPECT_EQ(Bytes(image, 35 + 15, 15),
              (std::vector<int>{'B', 0xFC, 'r', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(image.keyNameBytes(0), "Nachbar links!!");
    EXPECT_EQ(image.keyNameBytes(2), "Nachbar rechts!");
}

TEST(SetupEditValuesStore, LongNameIsCutAndForeignCharacterRefusesEverything)
{
    SetupImage image = SetupImage::NewImage();
    SetupEditValues v = LoadEditValues(image);
    // The name has 16 characters, so the 16th is cut off without any failure.
    v.names[0] = QStringLiteral("Sechzehn Zeichen");
    ASSERT_TRUE(StoreEditValues(image, v));
    EXPECT_EQ(image.keyNameBytes(0), "Sechzehn Zeiche");

    const SetupImage before = image;
    v.ident = 42;
    // One name that Windows-1252 cannot encode refuses the whole store, so the changed ident is
    // not written either and the image stays equal to before.
    v.names[7] = QStringLiteral("Ω-Messung");
    EXPECT_FALSE(StoreEditValues(image, v));
    EXPECT_EQ(image, before);
}

} // namespace
