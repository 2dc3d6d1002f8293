// The simulator's recordings as the readout program decodes them: a week a person would
// believe, also with the date entries that firmware 1.4 leaves out at noon, and a full memory.
#include "RecordedImage.h"
#include "records/DataImage.h"
#include "sim/Recording.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace records;

namespace {

// Counting back from Tuesday 08.12.2026, the last five working days are 02., 03., 04., 07. and
// 08.12; the weekend between them has no entries.
const std::time_t kNow = hl::LocalTime(2026, 12, 8, 18, 0, 0); // a Tuesday

DataImage recorded(int days, std::uint32_t seed, hlsim::Storage storage, bool noonWithoutDate = true)
{
    // kNow is passed through, so every recording ends on the same day.
    return readouttest::RecordedImage(days, seed, storage, kNow, noonWithoutDate);
}

std::string dateOf(std::time_t t)
{
    // Gives the local date as dd.mm.yyyy for the per-day map; the map only counts days, so this
    // text order is never relied on.
    std::tm f{};
    localtime_r(&t, &f);
    char text[16];
    std::strftime(text, sizeof text, "%d.%m.%Y", &f);
    return text;
}

// Every event in time order, within working hours, key events of plausible length; each
// day opens with "Ein". Returns the events per day.
std::map<std::string, int> checkEvents(const DataImage& image, const std::string& context)
{
    std::map<std::string, int> perDay;
    std::time_t previous = 0;
    for (int k = 0; k < image.eventCount(); ++k) {
        const std::time_t start = hl::TerminalTimeToTime(image.eventStart(k));
        const int code = image.eventCode(k);
        EXPECT_GE(start, previous) << context << " event " << k;
        previous = start;
        std::tm f{};
        localtime_r(&start, &f);
        EXPECT_GE(f.tm_hour, 6) << context << " event " << k;
        EXPECT_LE(f.tm_hour, 21) << context << " event " << k;
        EXPECT_TRUE((code >= 1 && code <= 6) || code == 0x33 || code == 0x34 || code == 0x35 || code == 0x37)
            << context << " code " << code;
        // Only key events that have a following event are checked: the duration must equal the gap
        // to the next start and lie between 30 s and 5 h.
        if (code >= 1 && code <= 6 && k + 1 < image.eventCount()) {
            EXPECT_GE(image.eventDuration(k), 30u) << context << " event " << k;
            EXPECT_LE(image.eventDuration(k), 5u * 3600) << context << " event " << k;
            EXPECT_EQ(static_cast<std::int64_t>(image.eventDuration(k)),
                      hl::TerminalTimeToTime(image.eventStart(k + 1)) - start) << context << " event " << k;
        }
        // The first event of every day must carry code 0x37, except the very first event of the
        // image.
        if (perDay[dateOf(start)]++ == 0 && k > 0) {
            EXPECT_EQ(code, 0x37) << context << " first event of " << dateOf(start);
        }
    }
    return perDay;
}

TEST(RecordingReadoutTest, AWeekOfEventsEndingToday)
{
    bool noonSeen = false;
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        const DataImage image = recorded(5, seed, hlsim::Storage::Events);
        const auto perDay = checkEvents(image, "seed " + std::to_string(seed));
        std::set<std::string> days;
        for (const auto& [day, n] : perDay)
            days.insert(day);
        EXPECT_EQ(days, (std::set<std::string>{"02.12.2026", "03.12.2026", "04.12.2026", "07.12.2026", "08.12.2026"}))
            << seed;
        // Some days carry no date entry at noon: a morning key entry followed by afternoon ones.
        int dates = 0;
        // Counts the 3-byte entries from offset 346 up to the end pointer less 0x6000 whose first
        // byte is 0xC8; at least one of the 12 seeds must count fewer than 10.
        for (int i = 0; 346 + 3 * i < image.config().endPointer() - 0x6000; ++i)
            dates += image[346 + 3 * i] == 0xC8;
        noonSeen = noonSeen || dates < 10;
    }
    EXPECT_TRUE(noonSeen);
}

TEST(RecordingReadoutTest, AFullEventMemory)
{
    const DataImage image = recorded(400, 3, hlsim::Storage::Events);
    // 400 days fill the event memory: the end pointer stands at 0x7FFF, yet the last event still
    // falls on today.
    EXPECT_EQ(image.config().endPointer(), 0x7FFF);
    EXPECT_GT(image.eventCount(), 1500);
    const auto perDay = checkEvents(image, "full");
    EXPECT_EQ(dateOf(hl::TerminalTimeToTime(image.eventStart(image.eventCount() - 1))), "08.12.2026");
    // count on the map is 0 or 1, so this asks only whether today has any events.
    EXPECT_EQ(perDay.count("08.12.2026"), 1u);
}

TEST(RecordingReadoutTest, DayRecordsOfWorkingDays)
{
    for (int days : {5, 126, 400}) {
        const DataImage image = recorded(days, 9, hlsim::Storage::Days);
        const int n = image.GetDayCount();
        // Day records stop at 126: 5 days keep 5, while 126 and 400 both keep 126.
        EXPECT_EQ(n, std::min(days, 126));
        // The newest three dates skip the weekend: 08., 07., then 04.12.
        EXPECT_EQ(image.FormatDayDate(n - 1, kNow), "08.12.2026");
        EXPECT_EQ(image.FormatDayDate(n - 2, kNow), "07.12.2026");
        EXPECT_EQ(image.FormatDayDate(n - 3, kNow), "04.12.2026");
        for (int k = 0; k < n; ++k) {
            std::uint32_t sum = 0;
            for (int j = 0; j < image.keyCount(); ++j)
                sum += image.dayTotal(k, j);
            // The totals of each recorded day over all keys lie between 5 and 13 hours.
            EXPECT_GT(sum, 5u * 3600) << k;
            EXPECT_LT(sum, 13u * 3600) << k;
        }
    }
}

} // namespace
