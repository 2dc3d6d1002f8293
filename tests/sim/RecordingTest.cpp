/*
 * Checks that RecordDays fills a terminal memory image with simulated days that depend only on the
 * seed, keeps the configuration bytes already set, and sets the end pointer for each storage mode.
 * It also checks that ParseCommandLine turns the recording flags into the same RecordingOptions.
 * The options helper fixes `now`, so days, seed and storage are the only inputs that vary.
 * endPointer reads the pointer that each test compares against its expected end of the log.
 */
#include "sim/Recording.h"

#include "protocol/TerminalTime.h"
#include "sim/CommandLine.h"

#include <gtest/gtest.h>

namespace {

using hlsim::Memory;
using hlsim::RecordDays;
using hlsim::RecordingOptions;
using hlsim::Storage;

// Pins now to one local time so that two calls with equal days, seed and storage can be compared
// byte for byte.
RecordingOptions options(int days, std::uint32_t seed, Storage storage)
{
    RecordingOptions o;
    o.days = days;
    o.seed = seed;
    o.storage = storage;
    o.now = hl::LocalTime(2026, 12, 8, 18, 0, 0);
    return o;
}

// The end pointer is stored little-endian at image offsets 33 (low) and 34 (high); 0x5A and 0x61
// there give 0x615A, the value for an empty log below.
int endPointer(const Memory& m) { return m[33] + 256 * m[34]; }

TEST(RecordingTest, TheSameSeedGivesTheSameRecordingOverTheConfigurationKept)
{
    Memory a = hlsim::DefaultMemory();
    a[13] = 0x01; // an ident number of its own
    a[1] = 0x77;
    // b is a copy taken before either recording, so both runs start from identical images.
    Memory b = a;
    RecordDays(a, options(5, 42, Storage::Events));
    RecordDays(b, options(5, 42, Storage::Events));
    EXPECT_EQ(a, b);
    // Byte 0 gets the Events flag 0x08 on top of 0x0E; the Days cases below leave that bit clear.
    EXPECT_EQ(a[0], 0x0E | 0x08);
    EXPECT_EQ(a[1], 0x77);
    EXPECT_EQ(a[13], 0x01);
    EXPECT_EQ(a[19], 6 + 2);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(a.data()) + 35), "Montage");
    // Image offset 346 is 0x15A, the start of the log, matching the end pointer 0x615A of an empty
    // log.
    EXPECT_EQ(a[346], 0xC8); // the log opens with a date entry

    Memory c = hlsim::DefaultMemory();
    RecordDays(c, options(5, 43, Storage::Events));
    EXPECT_NE(c, a);
    EXPECT_NE(c[13] | c[14] | c[15] | c[16], 0); // an ident number where there was none
}

TEST(RecordingTest, AFullMemoryAndItsEmptyCounterpart)
{
    struct Case {
        int days;
        Storage storage;
        int endPointer;
    };
    // A full Events recording stops at 0x7FFF, the last address. Days storage moves the pointer in
    // steps of 62 bytes: 3 days give 0x615A + 124, and 400 days stop at 0x615A + 62 * 125. Zero
    // days leave the pointer at the log start in both modes.
    for (const Case c : {Case{400, Storage::Events, 0x7FFF}, Case{400, Storage::Days, 0x615A + 62 * 125},
                         Case{3, Storage::Days, 0x615A + 62 * 2}, Case{0, Storage::Events, 0x615A},
                         Case{0, Storage::Days, 0x615A}}) {
        Memory m = hlsim::DefaultMemory();
        // A stale byte at image offset 8000 (address 0x7F40) shows whether the recording clears
        // what lies past its end.
        m[8000] = 0x99; // left from an earlier recording
        RecordDays(m, options(c.days, 7, c.storage));
        EXPECT_EQ(endPointer(m), c.endPointer) << c.days;
        EXPECT_EQ(m[0] & 0x08, c.storage == Storage::Events ? 0x08 : 0) << c.days;
        // Offset 8000 maps to address 0x6000 + 8000, so the cleared byte is expected only when the
        // log ends before reaching it.
        if (c.endPointer < 0x6000 + 8000) {
            EXPECT_EQ(m[8000], 0) << c.days;
        }
    }
}

TEST(RecordingTest, CommandLineOptions)
{
    struct Case {
        std::vector<std::string> args;
        bool ok;
        int days;
        std::uint32_t seed;
        Storage storage;
    };
    // When only --record-days is given, the seed defaults to 1 and storage to Events. Both the
    // "--opt value" and "--opt=value" forms are accepted. Seed or storage without --record-days is
    // an error, and so are negative or non-numeric days, an unknown storage name and a seed past
    // 32 bits.
    const Case cases[] = {
        {{"--record-days", "5"}, true, 5, 1, Storage::Events},
        {{"--record-days=126", "--seed", "4294967295", "--storage", "days"}, true, 126, 4294967295u, Storage::Days},
        {{"--storage=events", "--record-days", "0"}, true, 0, 1, Storage::Events},
        {{"--seed", "3"}, false, 0, 0, Storage::Events},
        {{"--storage", "days"}, false, 0, 0, Storage::Events},
        {{"--record-days", "-1"}, false, 0, 0, Storage::Events},
        {{"--record-days", "x"}, false, 0, 0, Storage::Events},
        {{"--record-days", "5", "--storage", "weeks"}, false, 0, 0, Storage::Events},
        {{"--record-days", "5", "--seed", "4294967296"}, false, 0, 0, Storage::Events},
    };
    for (const Case& c : cases) {
        hlsim::CommandLine cl;
        std::string error;
        // ASSERT ends the test on a mismatch, since the checks after it would read a CommandLine
        // whose parse outcome differed from the case.
        ASSERT_EQ(hlsim::ParseCommandLine(c.args, &cl, &error), c.ok) << c.args[0] << " " << error;
        if (!c.ok) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        ASSERT_TRUE(cl.recording.has_value());
        EXPECT_EQ(cl.recording->days, c.days);
        EXPECT_EQ(cl.recording->seed, c.seed);
        EXPECT_EQ(cl.recording->storage, c.storage);
    }
    // An empty argument list parses and leaves recording unset, so recording happens only when
    // asked for.
    hlsim::CommandLine plain;
    std::string error;
    ASSERT_TRUE(hlsim::ParseCommandLine({}, &plain, &error));
    EXPECT_FALSE(plain.recording.has_value());
}

} // namespace
