// The sums of working time per key and period, against tables worked out by hand: small
// logs with an event across midnight and one across noon of firmware 1.4, events over a
// clock change and over the turn of the year, the terminal's own day totals, and a week of
// the simulator's recording.
#include "LogImage.h"
#include "RecordedImage.h"
#include "records/SummaryColumns.h"
#include "records/TimeSummary.h"

#include <gtest/gtest.h>

#include <map>

using namespace records;
using readouttest::Entry;

namespace {

const std::time_t kNow = hl::LocalTime(2026, 12, 8, 18, 0, 0); // a Tuesday

using readouttest::AcrossMidnight;
using readouttest::HalfDay;

// One expected row: its label, seconds per key code, and the counts "U", "Auto-U", "Aus", "Ein".
struct Row {
    QString label;
    std::map<int, std::uint64_t> keys;
    std::array<int, kSummaryStates> states{};
};

void expectRows(const TimeSummary& summary, const std::vector<Row>& expected, const std::string& context)
{
    ASSERT_EQ(summary.rows().size(), expected.size()) << context;
    SummaryRow totals;
    for (std::size_t r = 0; r < expected.size(); ++r) {
        const SummaryRow& row = summary.rows()[r];
        EXPECT_EQ(PeriodLabel(row.start, summary.kind()), expected[r].label) << context << " row " << r;
        std::uint64_t sum = 0;
        for (int code = 1; code <= 20; ++code) {
            const auto it = expected[r].keys.find(code);
            const std::uint64_t want = it == expected[r].keys.end() ? 0 : it->second;
            EXPECT_EQ(row.keySeconds[static_cast<std::size_t>(code - 1)], want) << context << " row " << r << " F" << code;
            sum += want;
            totals.keySeconds[static_cast<std::size_t>(code - 1)] += want;
        }
        EXPECT_EQ(row.seconds, sum) << context << " row " << r;
        EXPECT_EQ(row.stateCounts, expected[r].states) << context << " row " << r;
        totals.seconds += sum;
        for (int s = 0; s < kSummaryStates; ++s)
            totals.stateCounts[static_cast<std::size_t>(s)] += expected[r].states[static_cast<std::size_t>(s)];
    }
    EXPECT_EQ(summary.totals().keySeconds, totals.keySeconds) << context;
    EXPECT_EQ(summary.totals().seconds, totals.seconds) << context;
    EXPECT_EQ(summary.totals().stateCounts, totals.stateCounts) << context;
}

constexpr int kU = DataImage::kStateU, kAutoU = DataImage::kStateAutoU, kAus = DataImage::kStateAus,
              kEin = DataImage::kStateEin;

// Wednesday 9.12.2026 on firmware 1.4, which leaves out the date entry at noon while an event
// runs: F3 from 11:00, F4 from 12:30 (stamped 1800 in the afternoon half-day), "U" at 13:00,
// "Auto-U" at 13:10.
DataImage acrossNoon()
{
    DataImage image = readouttest::LogImage(
        {{0xC8, HalfDay(2026, 12, 9)}, {kEin, 39000}, {3, 39600}, {4, 1800}, {kU, 3600}, {kAutoU, 4200}}, 1, 4);
    image.DecodeEvents();
    return image;
}

struct ImageCase {
    const char* name;
    DataImage image;
    SummaryPeriod kind;
    std::vector<Row> rows;
};

TEST(TimeSummaryTest, HandMadeLogsPerDayWeekAndMonth)
{
    const std::vector<ImageCase> cases{
        {"midnight by day", AcrossMidnight(), SummaryPeriod::Day,
         {{"07.12.2026", {{1, 7200}}, {0, 0, 0, 1}}, {"08.12.2026", {{1, 5400}, {2, 1800}}, {0, 0, 1, 0}}}},
        {"midnight by week", AcrossMidnight(), SummaryPeriod::Week,
         {{"KW 50/2026", {{1, 12600}, {2, 1800}}, {0, 0, 1, 1}}}},
        {"midnight by month", AcrossMidnight(), SummaryPeriod::Month,
         {{"12.2026", {{1, 12600}, {2, 1800}}, {0, 0, 1, 1}}}},
        {"noon by day", acrossNoon(), SummaryPeriod::Day,
         {{"09.12.2026", {{3, 5400}, {4, 1800}}, {1, 1, 0, 1}}}},
        {"noon by week", acrossNoon(), SummaryPeriod::Week, {{"KW 50/2026", {{3, 5400}, {4, 1800}}, {1, 1, 0, 1}}}},
    };
    for (const ImageCase& c : cases)
        expectRows(TimeSummary::FromImage(c.image, c.kind, kNow), c.rows, c.name);
}

struct EventCase {
    const char* name;
    std::vector<WorkEvent> events;
    SummaryPeriod kind;
    std::vector<Row> rows;
};

TEST(TimeSummaryTest, EventsOverClockChangeAndTurnOfYear)
{
    // Thursday 31.12.2026 lies in ISO week 53 of 2026, and so does Friday 1.1.2027; Monday
    // 4.1.2027 begins week 1 of 2027.
    const std::vector<WorkEvent> turn{{1, hl::LocalTime(2026, 12, 31, 22, 0, 0), 4 * 3600},
                                      {kU, hl::LocalTime(2027, 1, 1, 2, 0, 0), 0},
                                      {2, hl::LocalTime(2027, 1, 4, 8, 0, 0), 600}};
    // 25.10.2026 has 25 hours: 26 hours from 23:00 the day before end at its midnight.
    const std::vector<WorkEvent> clockChange{{5, hl::LocalTime(2026, 10, 24, 23, 0, 0), 26 * 3600}};
    const std::vector<EventCase> cases{
        {"turn by day", turn, SummaryPeriod::Day,
         {{"31.12.2026", {{1, 7200}}}, {"01.01.2027", {{1, 7200}}, {1, 0, 0, 0}}, {"04.01.2027", {{2, 600}}}}},
        {"turn by week", turn, SummaryPeriod::Week,
         {{"KW 53/2026", {{1, 14400}}, {1, 0, 0, 0}}, {"KW 01/2027", {{2, 600}}}}},
        {"turn by month", turn, SummaryPeriod::Month,
         {{"12.2026", {{1, 7200}}}, {"01.2027", {{1, 7200}, {2, 600}}, {1, 0, 0, 0}}}},
        {"clock change", clockChange, SummaryPeriod::Day, {{"24.10.2026", {{5, 3600}}}, {"25.10.2026", {{5, 90000}}}}},
        {"codes that count nowhere", {{21, kNow, 60}, {0x36, kNow, 0}}, SummaryPeriod::Day, {}},
        // A damaged record may give a state a duration over days: it still happened once.
        {"a state with a duration", {{kAus, hl::LocalTime(2026, 12, 7, 22, 0, 0), 3 * 86400}}, SummaryPeriod::Day,
         {{"07.12.2026", {}, {0, 0, 1, 0}}}},
    };
    for (const EventCase& c : cases)
        expectRows(TimeSummary::FromEvents(c.events, c.kind), c.rows, c.name);
}

TEST(TimeSummaryTest, DayTotalsOfDailyStatistics)
{
    // Days 07.12 (record 0, dated the day before record 1) to 09.12.2026; two keys.
    const int dec8 = HalfDay(2026, 12, 8), dec9 = HalfDay(2026, 12, 9);
    const DataImage image = readouttest::DayImage({{0, {3600, 90}}, {dec8, {7200, 0}}, {dec9, {30, 59}}},
                                                  hl::TimeToTerminalTime(kNow), 2);
    expectRows(TimeSummary::FromImage(image, SummaryPeriod::Day, kNow),
               {{"07.12.2026", {{1, 3600}, {2, 90}}}, {"08.12.2026", {{1, 7200}, {2, 0}}},
                {"09.12.2026", {{1, 30}, {2, 59}}}},
               "days");
    expectRows(TimeSummary::FromImage(image, SummaryPeriod::Month, kNow), {{"12.2026", {{1, 10830}, {2, 149}}}},
               "month");
}

// hlsim --record-days 7 --seed 1 at Tuesday 8.12.2026 18:00, firmware 1.4 (one event a day
// runs across noon without a date entry): seconds per key F1 to F6, summed by hand from the
// start times of the export's lines, each key event lasting until the next line.
const std::vector<Row> kRecordedDays{
    {"30.11.2026", {{3, 7164}, {4, 8450}, {5, 15711}}, {1, 0, 1, 1}},
    {"01.12.2026", {{1, 5085}, {2, 8606}, {3, 8761}, {6, 5675}}, {1, 0, 1, 1}},
    {"02.12.2026", {{2, 7498}, {3, 2489}, {5, 10784}, {6, 9977}}, {1, 0, 1, 1}},
    {"03.12.2026", {{1, 9810}, {5, 11812}, {6, 6658}}, {1, 0, 1, 1}},
    {"04.12.2026", {{1, 1351}, {2, 8478}, {3, 15624}, {4, 9596}, {5, 2850}}, {1, 0, 1, 1}},
    {"07.12.2026", {{3, 8672}, {4, 6597}, {6, 17401}}, {1, 0, 1, 1}},
    {"08.12.2026", {{1, 8993}, {3, 6948}, {4, 6765}, {5, 7249}, {6, 1413}}, {1, 0, 1, 1}},
};

TEST(TimeSummaryTest, AWeekOfTheSimulatorsRecording)
{
    const DataImage image = readouttest::RecordedImage(7, 1, hlsim::Storage::Events, kNow);
    expectRows(TimeSummary::FromImage(image, SummaryPeriod::Day, kNow), kRecordedDays, "days");
    expectRows(TimeSummary::FromImage(image, SummaryPeriod::Week, kNow),
               {{"KW 49/2026", {{1, 16246}, {2, 24582}, {3, 34038}, {4, 18046}, {5, 41157}, {6, 22310}}, {5, 0, 5, 5}},
                {"KW 50/2026", {{1, 8993}, {3, 15620}, {4, 13362}, {5, 7249}, {6, 18814}}, {2, 0, 2, 2}}},
               "weeks");
    expectRows(TimeSummary::FromImage(image, SummaryPeriod::Month, kNow),
               {{"11.2026", {{3, 7164}, {4, 8450}, {5, 15711}}, {1, 0, 1, 1}},
                {"12.2026", {{1, 25239}, {2, 24582}, {3, 42494}, {4, 22958}, {5, 32695}, {6, 41124}}, {6, 0, 6, 6}}},
               "months");
    // The archive's way in: the same events as plain records give the same sums.
    const TimeSummary fromEvents = TimeSummary::FromEvents(WorkEventsOf(image), SummaryPeriod::Day);
    expectRows(fromEvents, kRecordedDays, "events");
}

TEST(TimeSummaryTest, DurationFormats)
{
    struct Case {
        std::uint64_t seconds;
        const char* minutes;
    };
    for (const Case& c : {Case{0, "   0,00"}, Case{1, "   0,02"}, Case{29, "   0,48"}, Case{30, "   0,50"},
                          Case{90, "   1,50"}, Case{3599, "  59,98"}, Case{3600, "  60,00"},
                          Case{40 * 3600 + 1770, "2429,50"}, Case{600000, "10000,00"}}) {
        EXPECT_EQ(DataImage::FormatDuration(c.seconds), QString::fromLatin1(c.minutes)) << c.seconds;
    }
}

} // namespace
