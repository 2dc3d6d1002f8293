#include "readout/core/EventListing.h"

#include "LogImage.h"
#include "records/DataImage.h"

#include <gtest/gtest.h>

#include <set>

using namespace hlminid;
using namespace records;
using readouttest::DayImage;
using readouttest::LogImage;

namespace {

const std::time_t kNow = hl::LocalTime(2026, 12, 12, 18, 0, 0);

// Every character `w` wide, every text `h` high.
base::TextMeasure fixedPitch(int w, int h)
{
    return [w, h](const QString& text) { return QSize(w * static_cast<int>(text.size()), h); };
}

void setName(DataImage& image, int key, const char* name)
{
    std::copy(name, name + std::strlen(name), image.data() + 35 + 15 * key);
}

DataImage workedExample()
{
    DataImage image = LogImage({{0xC8, 0x4E20}, {1, 0x0E10}, {2, 0x1C20}, {0x35, 0x2328}, {0x34, 0x2400}, {0x37, 0x2500}, {0x33, 0x2600}});
    image[19] = 4; // two keys
    image[15] = 0x04; // ident 1234
    image[16] = 0xD2;
    setName(image, 0, "Montage");
    setName(image, 1, "B\xFCro");
    image.DecodeEvents();
    return image;
}

TEST(EventListingTest, EventLinesColumnByColumn)
{
    DataImage image = workedExample();
    image[DataImage::kEventTable + 8 * 5] = 21; // a key change left a code without a key
    const QStringList lines = ListingLines(image, kNow);
    const QStringList expected = {
        "    1234  F01   Montage 20.05.1997 01:00:00    60,00",
        "    1234  F02   Büro    20.05.1997 02:00:00    30,00",
        "    1234  Aus           20.05.1997 02:30:00",
        "    1234  Auto-U        20.05.1997 02:33:36",
        "    1234  Ein           20.05.1997 02:37:52",
        "    1234  Unbek.        20.05.1997 02:42:08",
    };
    EXPECT_EQ(lines.join("\n").toStdString(), expected.join("\n").toStdString());

    // Measured columns: ident, key or state, name, date and time, duration.
    const Listing listing = LayoutListing(image, fixedPitch(7, 13), kNow);
    ASSERT_EQ(listing.cells.size(), 6u * 5);
    ASSERT_TRUE(listing.scrollSize.has_value());
    EXPECT_EQ(*listing.scrollSize, QSize(500, 6 * 13));
    const int x[] = {0, 10 * 7, 16 * 7, 24 * 7, 45 * 7};
    for (std::size_t i = 0; i < listing.cells.size(); ++i) {
        EXPECT_EQ(listing.cells[i].x, x[i % 5]) << i;
        EXPECT_EQ(listing.cells[i].y, static_cast<int>(i / 5) * 13) << i;
    }
    // State events: two blanks in the name and duration columns; the state words as drawn.
    EXPECT_EQ(listing.cells[2 * 5 + 1].text, "Aus  ");
    EXPECT_EQ(listing.cells[2 * 5 + 2].text, "  ");
    EXPECT_EQ(listing.cells[2 * 5 + 4].text, "  ");
    EXPECT_EQ(listing.cells[3 * 5 + 1].text, "Auto-U ");
    EXPECT_EQ(listing.cells[0 * 5 + 0].text, "    1234  ");
    EXPECT_EQ(listing.cells[0 * 5 + 3].text, "20.05.1997 01:00:00  ");
    EXPECT_EQ(listing.cells[0 * 5 + 4].text, "  60,00  ");
}

TEST(EventListingTest, TheNameColumnIsAsWideAsTheLongestName)
{
    DataImage image = workedExample();
    setName(image, 1, "Fifteen chars!!");
    setName(image, 5, "Beyond the keys"); // key 6 is not in use: not measured
    const Listing listing = LayoutListing(image, fixedPitch(1, 1), kNow);
    EXPECT_EQ(listing.cells[3].x, 16 + 16);
}

TEST(EventListingTest, DayAccountsInBlocksOfAllKeys)
{
    std::vector<std::pair<int, std::vector<std::uint32_t>>> days;
    for (int d = 0; d < 3; ++d)
        days.push_back({0x4E22 + 2 * d, std::vector<std::uint32_t>(20, 90)});
    DataImage image = DayImage(days, 0x4E26u << 16);
    image[16] = 7;
    setName(image, 19, "Pause");
    const Listing listing = LayoutListing(image, fixedPitch(7, 13), kNow);
    ASSERT_EQ(listing.cells.size(), 60u * 4);
    EXPECT_EQ(*listing.scrollSize, QSize(500, 3 * (20 * 13 + 3)));
    for (int line = 0; line < 60; ++line) {
        const int day = line / 20;
        const int y = line * 13 + day * 3;
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(listing.cells[static_cast<std::size_t>(4 * line + c)].y, y) << line;
    }
    EXPECT_EQ(listing.cells[1].x, 10 * 7);
    EXPECT_EQ(listing.cells[2].x, 22 * 7);
    EXPECT_EQ(listing.cells[3].x, (22 + 9 + 2) * 7); // "F20 Pause" is the widest key text, then a gap

    const QStringList lines = ListingLines(image, kNow);
    ASSERT_EQ(lines.size(), 60);
    // Day 0 is dated the day before day 1.
    EXPECT_EQ(lines[0].toStdString(), "00000007  21.05.1997  F01           1,50");
    EXPECT_EQ(lines[19].toStdString(), "00000007  21.05.1997  F20 Pause     1,50");
    EXPECT_EQ(lines[59].toStdString(), "00000007  23.05.1997  F20 Pause     1,50");
}

// In a proportional font a blank is narrower than a digit: durations and day totals padded
// with blanks end at one right edge all the same, their texts unchanged, and a day total of
// four digits keeps a gap from the longest key text.
TEST(EventListingTest, NumbersStandRightAlignedInAProportionalFont)
{
    const base::TextMeasure proportional = [](const QString& text) {
        int width = 0;
        for (const QChar ch : text)
            width += ch == QLatin1Char(' ') ? 3 : 7;
        return QSize(width, 13);
    };
    // The right edges of a column over its first `lines` lines.
    const auto rightEdges = [&](const Listing& listing, std::size_t column, std::size_t columns, std::size_t lines) {
        std::set<int> edges;
        for (std::size_t i = column; i < lines * columns; i += columns)
            edges.insert(listing.cells[i].x + proportional(listing.cells[i].text).width());
        return edges;
    };

    // 60 min, 5 min, 25 min: texts of the same length with different blanks.
    DataImage events = LogImage({{0xC8, 0x4E20}, {1, 3600}, {2, 7200}, {1, 7500}, {0x35, 9000}});
    events[19] = 4;
    events.DecodeEvents();
    const Listing eventList = LayoutListing(events, proportional, kNow);
    ASSERT_EQ(eventList.cells.size(), 4u * 5);
    EXPECT_EQ(eventList.cells[4].text, "  60,00  ");
    EXPECT_EQ(eventList.cells[5 + 4].text, "   5,00  ");
    EXPECT_EQ(rightEdges(eventList, 4, 5, 3).size(), 1u) << "durations of key events";
    EXPECT_EQ(eventList.cells[3 * 5 + 4].text, "  "); // a state has no duration

    std::vector<std::pair<int, std::vector<std::uint32_t>>> days;
    for (int d = 0; d < 2; ++d)
        days.push_back({0x4E22 + 2 * d, {90, 60000, 600}});
    DataImage totals = DayImage(days, 0x4E24u << 16, 3);
    setName(totals, 1, "Lagerarbeiten");
    const Listing dayList = LayoutListing(totals, proportional, kNow);
    ASSERT_EQ(dayList.cells.size(), 6u * 4);
    EXPECT_EQ(dayList.cells[4 + 3].text, "1000,00");
    EXPECT_EQ(rightEdges(dayList, 3, 4, 6).size(), 1u) << "day totals";
    const int longestKey = dayList.cells[4 + 2].x + proportional(dayList.cells[4 + 2].text).width();
    EXPECT_GE(dayList.cells[4 + 3].x - longestKey, proportional("  ").width());
}

TEST(EventListingTest, NothingToShow)
{
    struct Case {
        const char* name;
        DataImage image;
    };
    DataImage noKeys = DayImage({{0x4E22, {}}}, 0x4E22u << 16, 0);
    const Case cases[] = {
        {"new document", DataImage()},
        {"event recording without events", LogImage({{0xC8, 0x4E20}})},
        {"daily statistics before a clock read", [] { DataImage i = DayImage({{1, {}}}, 0); i[DataImage::kClockRead] = 0; return i; }()},
        {"daily statistics without keys", noKeys},
    };
    for (const Case& c : cases) {
        DataImage image = c.image;
        image.DecodeEvents();
        const Listing listing = LayoutListing(c.image, fixedPitch(7, 13), kNow);
        ASSERT_EQ(listing.cells.size(), 1u) << c.name;
        EXPECT_EQ(listing.cells[0], (base::TextCell{"Keine Daten vorhanden", 0, 0})) << c.name;
        EXPECT_FALSE(listing.scrollSize.has_value()) << c.name;
    }
}

} // namespace
