/*
 * Tests of the image of a terminal's memory: how the event log decodes into its event table, how
 * the end pointer and stored counts are clamped, how daily-statistics records are counted and
 * dated, and how durations, keys, states and names are shown. Each test builds an image with the
 * LogImage or DayImage helpers (or writes bytes directly), decodes it where needed and compares
 * the rows or texts with worked values. The expected rows hold the decoding rules, above all how
 * firmware 1.4 counts half-day turns.
 */
#include "records/DataImage.h"

#include "protocol/TerminalTime.h"
#include "LogImage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace records;
using readouttest::DayImage;
using readouttest::Entry;
using readouttest::LogImage;
using hl::TerminalTime;

namespace {

// The entry type that sets the half-day number the following entries' seconds refer to; it never
// becomes an event row itself.
constexpr int kDate = DataImage::kDateEntry;

// One decoded row; the defaulted comparison lets whole vectors of rows be compared and printed by
// gtest.
struct Event {
    int code;
    TerminalTime start;
    std::uint32_t duration;
    bool operator==(const Event&) const = default;
};

// Prints the start in hex so its half-day and seconds halves can be read apart, then switches back
// to decimal for the duration.
std::ostream& operator<<(std::ostream& os, const Event& e)
{
    return os << "{" << e.code << ", " << std::hex << e.start << std::dec << ", " << e.duration << "}";
}

// Takes the image by value, so the caller's image stays undecoded; gathers eventCount() rows after
// decoding.
std::vector<Event> decoded(DataImage image)
{
    image.DecodeEvents();
    std::vector<Event> events;
    for (int k = 0; k < image.eventCount(); ++k)
        events.push_back({image.eventCode(k), image.eventStart(k), image.eventDuration(k)});
    return events;
}

// Packs a half-day number into the upper 16 bits and seconds into the low ones, e.g. at(0x4E20,
// 3600) is 0x4E200E10.
TerminalTime at(int halfDay, int seconds) { return static_cast<TerminalTime>(halfDay) << 16 | static_cast<TerminalTime>(seconds); }

// Four entries of three bytes each put the end pointer 12 bytes past 0x615A. The date entry gives
// no row, so three events remain; each duration is the next start minus its own (7200 - 3600 =
// 3600 s, shown as 60,00 minutes), and the last gets 0. The stored count is two bytes, low byte
// first.
TEST(DataImageTest, WorkedExampleOfAnEventLog)
{
    // No entry here goes back in seconds, so versions 1.4, 1.3 and 2.0 must all give the same
    // rows.
    for (auto [major, minor] : {std::pair{1, 4}, std::pair{1, 3}, std::pair{2, 0}}) {
        DataImage image = LogImage({{kDate, 0x4E20}, {1, 0x0E10}, {2, 0x1C20}, {0x35, 0x2328}}, major, minor);
        ASSERT_EQ(image.config().endPointer(), 0x6166);
        image.DecodeEvents();
        ASSERT_EQ(image.eventCount(), 3);
        EXPECT_EQ(image[DataImage::kEventCount], 3);
        EXPECT_EQ(image[DataImage::kEventCount + 1], 0);
        EXPECT_EQ(decoded(image), (std::vector<Event>{{1, at(0x4E20, 3600), 3600},
                                                      {2, at(0x4E20, 7200), 1800},
                                                      {0x35, at(0x4E20, 9000), 0}}));
        EXPECT_EQ(image.FormatEventTime(0, ' '), "20.05.1997 01:00:00");
        EXPECT_EQ(image.FormatEventTime(1, '\t'), "20.05.1997\t02:00:00");
        EXPECT_EQ(image.FormatEventTime(2, ' '), "20.05.1997 02:30:00");
        EXPECT_EQ(image.FormatEventDuration(0), "  60,00");
        EXPECT_EQ(image.FormatEventDuration(1), "  30,00");
        EXPECT_EQ(image.FormatEventDuration(2), "   0,00");
    }
}

// Only firmware 1.4 counts a half-day turn when an entry's seconds are smaller than the previous
// entry's: 43140 then 60 puts the second event into the next half-day with 43200 - 43140 + 60 =
// 120 s. Other firmware keeps the half-day, and the difference wraps to 24 bits. The rows also
// show key-change entries replacing the running event's code by the entry minus 20 (25 gives 5, 41
// gives 21).
TEST(DataImageTest, DecodingCases)
{
    struct Case {
        const char* name;
        std::vector<Entry> log;
        int major, minor;
        std::vector<Event> events;
    };
    // In the case "a boundary followed by key changes", only 43100 to 50 goes back in seconds; 50
    // to 70 and 70 to 100 do not, so one turn is counted, and the running event ends with code 3.
    const Case cases[] = {
        {"1.4: a key event across noon without a date entry gets one half-day",
         {{kDate, 0x4E20}, {1, 43140}, {2, 60}, {0x35, 120}}, 1, 4,
         {{1, at(0x4E20, 43140), 120}, {2, at(0x4E21, 60), 60}, {0x35, at(0x4E21, 120), 0}}},
        {"other firmware: no turn count",
         {{kDate, 0x4E20}, {1, 43140}, {2, 60}}, 1, 3,
         {{1, at(0x4E20, 43140), static_cast<std::uint32_t>(60 - 43140) & 0xFFFFFF}, {2, at(0x4E20, 60), 0}}},
        {"1.4: a boundary followed by key changes counts once",
         {{kDate, 0x4E20}, {1, 43100}, {22, 50}, {23, 70}, {3, 100}, {0x33, 160}}, 1, 4,
         {{3, at(0x4E20, 43100), 200}, {3, at(0x4E21, 100), 60}, {0x33, at(0x4E21, 160), 0}}},
        {"1.4: ignored entries neither count nor renew the comparison",
         {{kDate, 0x4E20}, {1, 43100}, {0x40, 10}, {0x36, 43190}, {2, 100}}, 1, 4,
         {{1, at(0x4E20, 43100), 200}, {2, at(0x4E21, 100), 0}}},
        {"1.4: a date entry starts the comparison afresh",
         {{kDate, 0x4E20}, {1, 43100}, {kDate, 0x4E21}, {2, 100}}, 1, 4,
         {{1, at(0x4E20, 43100), 200}, {2, at(0x4E21, 100), 0}}},
        {"1.4: no turn while no event runs",
         {{kDate, 0x4E20}, {0x35, 43100}, {0x37, 100}, {1, 200}}, 1, 4,
         {{0x35, at(0x4E20, 43100), 0}, {0x37, at(0x4E20, 100), 0}, {1, at(0x4E20, 200), 0}}},
        {"1.4: entries before the first date entry carry back their half-day turns",
         {{1, 43000}, {2, 100}, {kDate, 0x4E21}, {3, 200}}, 1, 4,
         {{1, at(0x4E1F, 43000), 300}, {2, at(0x4E20, 100), 43200 + 100}, {3, at(0x4E21, 200), 0}}},
        {"other firmware: entries before the first date entry lie in the half-day before it",
         {{1, 43000}, {2, 100}, {kDate, 0x4E21}, {3, 200}}, 2, 4,
         {{1, at(0x4E20, 43000), static_cast<std::uint32_t>(100 - 43000) & 0xFFFFFF}, {2, at(0x4E20, 100), 43300}, {3, at(0x4E21, 200), 0}}},
        {"a key change turns the running F3 into F5",
         {{kDate, 0x4E20}, {3, 100}, {25, 150}, {0x33, 200}}, 1, 3,
         {{5, at(0x4E20, 100), 100}, {0x33, at(0x4E20, 200), 0}}},
        {"a key change with no event running does nothing",
         {{kDate, 0x4E20}, {0x37, 100}, {25, 150}, {1, 200}}, 1, 3,
         {{0x37, at(0x4E20, 100), 0}, {1, at(0x4E20, 200), 0}}},
        {"key change 41 leaves code 21",
         {{kDate, 0x4E20}, {1, 100}, {41, 150}, {0x34, 300}}, 1, 3,
         {{21, at(0x4E20, 100), 200}, {0x34, at(0x4E20, 300), 0}}},
        {"a smaller second date adds the first date's half-day from then on",
         {{kDate, 0x0100}, {1, 10}, {kDate, 0x0010}, {2, 20}, {kDate, 0x0020}, {0x35, 30}}, 1, 3,
         {{1, at(0x0100, 10), static_cast<std::uint32_t>(at(0x0110, 20) - at(0x0100, 10) - 22336u * 0x10) & 0xFFFFFF},
          {2, at(0x0110, 20), static_cast<std::uint32_t>(at(0x0120, 30) - at(0x0110, 20) - 22336u * 0x10) & 0xFFFFFF},
          {0x35, at(0x0120, 30), 0}}},
        {"entries of unknown types are skipped",
         {{kDate, 0x4E20}, {0, 5}, {0x36, 7}, {0xFF, 9}, {1, 100}, {42, 120}, {0x33, 200}}, 1, 3,
         {{1, at(0x4E20, 100), 100}, {0x33, at(0x4E20, 200), 0}}},
        {"a date entry of 0 starts the base at the half-day before it", {{1, 10}, {kDate, 0}}, 1, 3,
         {{1, at(0xFFFF, 10), 0}}},
    };
    // Each case decodes a fresh image; its name is printed on failure.
    for (const Case& c : cases)
        EXPECT_EQ(decoded(LogImage(c.log, c.major, c.minor)), c.events) << c.name;
}

// With no date entry, the read clock's half-day 0x4E21 is the base and its seconds play no part;
// 400 - 100 gives 300.
TEST(DataImageTest, WithoutADateEntryTheReadOutHalfDayIsTheBase)
{
    DataImage image = LogImage({{1, 100}, {0x35, 400}});
    readouttest::setReadClock(image, at(0x4E21, 5000));
    EXPECT_EQ(decoded(image), (std::vector<Event>{{1, at(0x4E21, 100), 300}, {0x35, at(0x4E21, 400), 0}}));
}

// A second decode must leave the image byte for byte as the first left it. The byte written here
// lies in the second row's duration, and the last event's duration is read back from it as 0x34
// rather than overwritten.
TEST(DataImageTest, DecodingKeepsTheLogAndALastRunningEventsDuration)
{
    DataImage image = LogImage({{kDate, 0x4E20}, {1, 100}, {2, 200}});
    image[DataImage::kEventTable + 8 + 5] = 0x34; // a duration left from before
    image.DecodeEvents();
    const DataImage once = image;
    image.DecodeEvents();
    EXPECT_EQ(image, once);
    EXPECT_EQ(image.eventDuration(0), 100u);
    EXPECT_EQ(image.eventDuration(1), 0x34u);
}

// Every 50th entry is a date entry; 2615 of them are written three bytes apart from kRecords. From
// 0x7FFE up, all of them are decoded, which leaves 2615 - 53 rows, since entries 0, 50, ..., 2600
// are dates.
TEST(DataImageTest, EndPointerClamps)
{
    std::vector<Entry> full;
    for (int i = 0; i < 3000; ++i)
        full.push_back(i % 50 == 0 ? Entry{kDate, 0x4E20 + i / 50} : Entry{1 + i % 20, 100 + i % 50});
    struct Case {
        int endPointer;
        int events;
    };
    // 2615 entries in all (the last starting at offset 8188), 53 of them date entries.
    for (const Case c : {Case{0x615A, 0}, Case{0x6000, 0}, Case{0x6159, 0}, Case{0x615B, 0},
                         Case{0x615A + 5, 1}, Case{0x7FFE, 2615 - 53}, Case{0x7FFF, 2615 - 53}, Case{0xFFFF, 2615 - 53}}) {
        DataImage image = LogImage({});
        for (int i = 0; i < 2615; ++i) {
            image[DataImage::kRecords + 3 * i] = static_cast<std::uint8_t>(full[static_cast<std::size_t>(i)].type);
            image[DataImage::kRecords + 3 * i + 1] = static_cast<std::uint8_t>(full[static_cast<std::size_t>(i)].value);
            image[DataImage::kRecords + 3 * i + 2] = static_cast<std::uint8_t>(full[static_cast<std::size_t>(i)].value >> 8);
        }
        readouttest::setEndPointer(image, c.endPointer);
        image.DecodeEvents();
        EXPECT_EQ(image.eventCount(), c.events) << std::hex << c.endPointer;
        // The first row's code is set exactly when rows exist.
        EXPECT_EQ(image.eventCode(0) != 0, c.events > 0);
    }
}

// storedEventCount returns the raw two bytes; eventCount caps them at 5356.
TEST(DataImageTest, StoredCountsAreClamped)
{
    DataImage image;
    image[DataImage::kEventCount] = 0xFF;
    image[DataImage::kEventCount + 1] = 0xFF;
    EXPECT_EQ(image.storedEventCount(), 0xFFFF);
    EXPECT_EQ(image.eventCount(), 5356);

    struct Case {
        int keyByte;
        int keys;
    };
    // The key count is byte 19 minus 2, kept within 0 to 20: 3 gives 1, and 22 and above give 20.
    for (const Case c : {Case{0, 0}, Case{2, 0}, Case{3, 1}, Case{22, 20}, Case{23, 20}, Case{255, 20}}) {
        image[19] = static_cast<std::uint8_t>(c.keyByte);
        EXPECT_EQ(image.keyCount(), c.keys) << c.keyByte;
    }
}

// Records are 62 bytes from 0x615A: 0x6198 = 0x615A + 62 gives 2. With no clock read the count is
// 0, and it is capped at 126.
TEST(DataImageTest, DayCount)
{
    struct Case {
        bool clockRead;
        int endPointer;
        int days;
    };
    const Case cases[] = {
        {false, 0x6198, 0}, {true, 0x615A, 1}, {true, 0x6198, 2}, {true, 0x6197, 1},
        {true, 0x615A - 61, 1}, // the division truncates toward zero
        {true, 0x615A - 62, 0}, {true, 0x6000, 0}, {true, 0x615A + 62 * 125, 126},
        {true, 0x7FFF, 126}, {true, 0xFFFF, 126},
    };
    for (const Case& c : cases) {
        DataImage image;
        readouttest::setEndPointer(image, c.endPointer);
        image[DataImage::kClockRead] = c.clockRead ? 1 : 0;
        EXPECT_EQ(image.GetDayCount(), c.days) << std::hex << c.endPointer;
    }
}

// The worked values show two half-day numbers per calendar day: 0x4E20 and 0x4E21 are both
// 20.05.1997, 0x4E22 is 21.05.1997.
TEST(DataImageTest, DayDates)
{
    const std::time_t now = hl::LocalTime(2026, 12, 12, 18, 0, 0);
    const TerminalTime clock = at(0x4E23, 3600);
    // Worked example: record 0 is the day before record 1, whatever it holds itself.
    const DataImage two = DayImage({{0x1234, {}}, {0x4E22, {}}}, clock);
    EXPECT_EQ(two.GetDayCount(), 2);
    EXPECT_EQ(two.FormatDayDate(1, now), "21.05.1997");
    EXPECT_EQ(two.FormatDayDate(0, now), "20.05.1997");

    // A freshly read empty terminal: one record, dated with the read-out day.
    const DataImage empty = DayImage({{0, {}}}, at(0x4E25, 40000));
    EXPECT_EQ(empty.GetDayCount(), 1);
    EXPECT_EQ(empty.FormatDayDate(0, now), "22.05.1997");

    // A day value of 0 is dated as 1; record 0 before a record 1 of 2 likewise.
    const DataImage zero = DayImage({{0, {}}, {2, {}}, {0, {}}}, clock);
    EXPECT_EQ(zero.FormatDayDate(2, now), "02.01.1970");
    EXPECT_EQ(zero.FormatDayDate(0, now), "02.01.1970");
    EXPECT_EQ(zero.FormatDayDate(1, now), "03.01.1970");

    // With the date correction, the last day is the day of the read.
    DataImage corrected = DayImage({{0x10, {}}, {0x12, {}}, {0x14, {}}}, 0);
    corrected.setDateCorrection(true);
    EXPECT_EQ(corrected.FormatDayDate(0, now), "10.12.2026");
    EXPECT_EQ(corrected.FormatDayDate(2, now), "12.12.2026");
    corrected.setReadTime(hl::LocalTime(2026, 3, 2, 9, 0, 0));
    EXPECT_EQ(corrected.FormatDayDate(0, now), "28.02.2026");
    EXPECT_EQ(corrected.FormatDayDate(1, now), "01.03.2026");
    EXPECT_EQ(corrected.FormatDayDate(2, now + 86400 * 30), "02.03.2026");

    // An event image, like an empty image, has no day dates and shows the placeholder.
    DataImage events = LogImage({});
    readouttest::setReadClock(events, clock);
    EXPECT_EQ(events.FormatDayDate(0, now), "00.00.00");
    EXPECT_EQ(DataImage().FormatDayDate(0, now), "00.00.00");
}

// Seconds become minutes with two decimals, rounded (1 s gives 0,02; 59 s gives 0,98), with a
// comma, padded to seven characters; a longer value is not cut.
TEST(DataImageTest, DayTotalsAndTheDurationRule)
{
    struct Rule {
        std::uint32_t seconds;
        const char* text;
    };
    for (const Rule r : {Rule{0, "   0,00"}, Rule{1, "   0,02"}, Rule{30, "   0,50"}, Rule{59, "   0,98"},
                         Rule{90, "   1,50"}, Rule{3600, "  60,00"}, Rule{599999, "9999,98"},
                         Rule{0xFFFFFF, "279620,25"}})
        EXPECT_EQ(DataImage::FormatDuration(r.seconds), r.text) << r.seconds;

    std::vector<std::pair<int, std::vector<std::uint32_t>>> days;
    // Six days two half-days apart, each with totals for keys 0 and 1; key 2 has none, so it
    // formats as 0,00.
    for (int d = 0; d < 6; ++d)
        days.push_back({0x4E20 + 2 * d, {0x020000u + 90, 0x030000u + 30}});
    const DataImage image = DayImage(days, at(0x4E2C, 0));
    EXPECT_EQ(image.dayTotal(3, 0), 0x020000u + 90);
    EXPECT_EQ(image.dayTotal(4, 0), 90u);           // only day 4, key 0 drops a high byte above 1
    EXPECT_EQ(image.dayTotal(4, 1), 0x030000u + 30);
    EXPECT_EQ(image.FormatDayTotal(4, 0), "   1,50");
    EXPECT_EQ(image.FormatDayTotal(5, 2), "   0,00");
}

// The border is local midnight at the start of 1972: one second earlier is implausible.
TEST(DataImageTest, TerminalDatePlausibility)
{
    struct Case {
        std::time_t t;
        bool plausible;
    };
    for (const Case c : {Case{hl::LocalTime(1970, 1, 2, 0, 0, 0), false}, Case{hl::LocalTime(1971, 12, 31, 23, 59, 59), false},
                         Case{hl::LocalTime(1972, 1, 1, 0, 0, 0), true}, Case{hl::LocalTime(2026, 12, 12, 12, 0, 0), true}}) {
        DataImage image;
        readouttest::setReadClock(image, hl::TimeToTerminalTime(c.t));
        EXPECT_EQ(image.IsTerminalDatePlausible(), c.plausible) << c.t;
    }
}

// Labels F01 to F19 end with a space and F20 does not; state codes other than 0x33, 0x34, 0x35 and
// 0x37 give "Unbek.".
TEST(DataImageTest, LabelsNamesAndWords)
{
    EXPECT_EQ(FKeyLabels(0), "F01 ");
    EXPECT_EQ(FKeyLabels(18), "F19 ");
    EXPECT_EQ(FKeyLabels(19), "F20");
    EXPECT_EQ(StateWord(0x33), "U");
    EXPECT_EQ(StateWord(0x34), "Auto-U");
    EXPECT_EQ(StateWord(0x35), "Aus");
    EXPECT_EQ(StateWord(0x37), "Ein");
    EXPECT_EQ(StateWord(0x36), "Unbek.");
    EXPECT_EQ(StateWord(21), "Unbek.");

    DataImage image;
    // Key names sit in 15-byte slots from byte 35. A full slot without a zero is read whole, its
    // bytes as Latin-1, while a zero slot gives an empty name.
    const char name[] = "M\xE4hen 15 Zeich!"; // 15 bytes, no zero
    std::copy(name, name + 15, image.data() + 35 + 15 * 19);
    image[35] = 'A';
    EXPECT_EQ(image.GetFTastName(19), QStringLiteral("Mähen 15 Zeich!"));
    EXPECT_EQ(image.keyNameBytes(19), std::string(name, 15));
    EXPECT_EQ(image.GetFTastName(0), "A");
    EXPECT_EQ(image.GetFTastName(1), "");

    // Byte 13 is the ident number's most significant byte and byte 16 its least, so 0x80 there
    // gives a negative value.
    image[13] = 0x80;
    image[16] = 0x01;
    EXPECT_EQ(image.GetIdentNumber(), static_cast<std::int32_t>(0x80000001u));

    // The read time must round-trip unchanged, including zero and negative values.
    for (std::int64_t t : {std::int64_t{0}, std::int64_t{1765560000}, std::int64_t{-5}}) {
        image.setReadTime(t);
        EXPECT_EQ(image.readTime(), t);
    }
}

} // namespace
