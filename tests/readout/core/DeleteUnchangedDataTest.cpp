// A deletion cut off after any of its frames, as a dropped line or a killed program leaves
// it, then a key press on the terminal and a new readout: the readout must show only what
// the terminal recorded (events and day totals of the first readout, no total above what it
// was, except the running event and the day being recorded, which the press may extend)
// and the press itself. Both deletions are cut: the collection's (DeleteUnchangedData,
// after its readout) and the windows' "Daten löschen" (hl::DeleteData).
#include "Reports.h"
#include "SimulatedLine.h"

#include "link/DeleteData.h"
#include "link/RunOnPort.h"
#include "link/TerminalExchanges.h"
#include "protocol/Protocol.h"
#include "records/DataImage.h"
#include "readout/core/DeleteUnchangedData.h"
#include "readout/core/ReadoutTransactions.h"
#include "sim/Recording.h"
#include "sim/TerminalSimulator.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

using namespace hl;
using records::DataImage;

namespace {

using Clock = std::chrono::steady_clock;

// Friday evening: the last working day of the recording is the day of the readout.
const std::time_t kReadAt = LocalTime(2026, 12, 11, 18, 0, 0);
constexpr std::uint32_t kPressSeconds = 60; // what a press adds to a day total

// One row as the archive keys it: an event by code, start and rank among equal ones; a day
// total by day and key.
using RowKey = std::tuple<int, std::int64_t, int>;
using Rows = std::map<RowKey, std::uint32_t>;

// Day k's date as yyyymmdd.
std::int64_t DayNumber(const DataImage& image, int k)
{
    const QString date = image.FormatDayDate(k, kReadAt); // dd.mm.yyyy
    return date.mid(6).toLongLong() * 10000 + date.mid(3, 2).toLongLong() * 100 + date.left(2).toLongLong();
}

// A row's start for a message: the event's local time, or the day as yyyymmdd.
std::string StartText(bool days, std::int64_t start)
{
    if (days)
        return std::to_string(start);
    const std::time_t t = TerminalTimeToTime(static_cast<TerminalTime>(start));
    std::tm fields{};
    localtime_r(&t, &fields);
    char text[32];
    std::strftime(text, sizeof text, "%d.%m.%Y %H:%M:%S", &fields);
    return text;
}

Rows RowsOf(const DataImage& image)
{
    Rows rows;
    if (image.eventRecording()) {
        for (int k = 0; k < image.eventCount(); ++k) {
            RowKey key{image.eventCode(k), image.eventStart(k), 0};
            while (rows.count(key))
                ++std::get<2>(key);
            rows[key] = image.eventDuration(k);
        }
        return rows;
    }
    for (int k = 0; k < image.GetDayCount(); ++k)
        for (int j = 0; j < image.keyCount(); ++j)
            rows[RowKey{j + 1, DayNumber(image, k), 0}] = image.dayTotal(k, j);
    return rows;
}

class DeleteUnchangedDataTest : public ::testing::Test {
protected:
    // A terminal with 400 working days of recordings (the memory full) and a clock that runs
    // only when the test moves it on.
    void startTerminal(const hlsim::Memory& memory)
    {
        hlsim::Config config;
        config.memory = memory;
        config.clock = TimeToTerminalTime(kReadAt);
        config.now = [this] { return now_; };
        terminal_ = std::make_unique<hlsim::TerminalSimulator>(std::move(config));
    }
    static hlsim::Memory recorded(hlsim::Storage storage)
    {
        hlsim::Memory memory = hlsim::DefaultMemory();
        hlsim::RecordingOptions options;
        options.days = 400;
        options.storage = storage;
        options.now = kReadAt - 60;
        hlsim::RecordDays(memory, options);
        return memory;
    }
    int run(Transaction transaction, TransferAreaPtr area = nullptr)
    {
        Reports reports;
        TransactionContext job(LinkProfile::Readout());
        job.data = std::move(area);
        job.post = reports.post();
        job.openLine = hltest::SimulatedLineTo(*terminal_);
        transaction(job);
        return reports.final();
    }
    DataImage read()
    {
        auto area = std::make_shared<TransferArea>(DataImage::kSize, 0);
        EXPECT_EQ(run(hlminid::ReadData, area), TR_DONE);
        DataImage image;
        std::copy(area->begin(), area->end(), image.data());
        if (image.eventRecording())
            image.DecodeEvents();
        return image;
    }
    // Someone presses F1 (after a clock read, so that the simulator records it) a second
    // after the line went, when the terminal has long forgotten a half-received frame.
    void pressKey()
    {
        now_ += std::chrono::seconds(1);
        hlsim::Faults press;
        press.recordAfterClockRead = true;
        terminal_->setFaults(press);
        const Transaction clockRead = [](TransactionContext& job) {
            RunOnPort(job, [](TerminalLink& link) -> int {
                TerminalTime t = 0;
                const TransferCode code = WakeTerminal(link);
                return code != TR_DONE ? code : ReadTerminalClock(link, &t);
            });
        };
        EXPECT_EQ(run(clockRead), TR_DONE);
        terminal_->setFaults({});
    }
    // The deletion of the collected readout (DeleteUnchangedData) or the plain one.
    int deleteData(bool collected, const DataImage& readout)
    {
        if (!collected)
            return run(DeleteData);
        return run(hlminid::DeleteUnchangedData,
                   std::make_shared<TransferArea>(readout.data(), readout.data() + DataImage::kMemorySize));
    }

    Clock::time_point now_ = Clock::time_point(std::chrono::hours(1));
    std::unique_ptr<hlsim::TerminalSimulator> terminal_;
};

} // namespace

TEST_F(DeleteUnchangedDataTest, ADeletionCutAfterAnyFrameLeavesOnlyWhatTheTerminalRecorded)
{
    for (const hlsim::Storage storage : {hlsim::Storage::Events, hlsim::Storage::Days}) {
        const bool days = storage == hlsim::Storage::Days;
        const hlsim::Memory memory = recorded(storage);
        for (const bool collected : {true, false}) {
            SCOPED_TRACE(std::string(days ? "daily statistics" : "event recording") +
                         (collected ? ", the collection's deletion" : ", the windows' deletion"));
            // The frames of a whole deletion, and the bytes up to the end of each.
            startTerminal(memory);
            const DataImage first = read();
            const Rows before = RowsOf(first);
            ASSERT_GT(before.size(), days ? 600u : 2000u);
            terminal_->clearLog();
            ASSERT_EQ(deleteData(collected, first), TR_DONE);
            std::vector<long> boundaries;
            long bytes = 0;
            for (const auto& frame : terminal_->frames())
                boundaries.push_back(bytes += static_cast<long>(frame.size()));
            boundaries.pop_back(); // after the last frame: the whole deletion
            ASSERT_GT(boundaries.size(), 280u);

            // What may grow: the event still running at the readout, the day being recorded.
            std::optional<RowKey> running;
            if (!days && first.eventCount() > 0) {
                const int last = first.eventCount() - 1;
                if (first.eventCode(last) <= 20)
                    running = RowKey{first.eventCode(last), first.eventStart(last), 0};
            }
            // The day being recorded is the day of the readout, as is the day an emptied
            // memory shows.
            const std::int64_t readDay = days ? DayNumber(first, first.GetDayCount() - 1) : 0;
            ASSERT_TRUE(!days || readDay == 20261211);
            int pressesTaken = 0;

            for (const long cut : boundaries) {
                SCOPED_TRACE("cut after byte " + std::to_string(cut));
                startTerminal(memory);
                const DataImage readout = read();
                terminal_->clearLog();
                hlsim::Faults line;
                line.silentAfter = cut;
                terminal_->setFaults(line);
                ASSERT_EQ(deleteData(collected, readout), TR_LINE_ERROR);
                // A full log takes no more entries: then there is no press to find.
                const hlsim::Memory cutOff = terminal_->memory();
                pressKey();
                const bool pressTaken = terminal_->memory() != cutOff;
                pressesTaken += pressTaken ? 1 : 0;
                const TerminalTime pressedAt = terminal_->clock();
                const DataImage next = read();

                bool pressSeen = false;
                int invented = 0;
                for (const auto& [key, duration] : RowsOf(next)) {
                    const auto [code, start, rank] = key;
                    const auto old = before.find(key);
                    if (!days && code == 1 && start == pressedAt && old == before.end()) {
                        pressSeen = true;
                    } else if (days && code == 1 && start == readDay &&
                               (duration == kPressSeconds ||
                                duration == (old == before.end() ? 0 : old->second) + kPressSeconds)) {
                        pressSeen = true; // in the day being recorded, or in an emptied memory's first day
                    } else if (old == before.end()) {
                        // A freshly emptied memory in daily statistics shows the day of the readout.
                        if (!(days && start == readDay && duration == 0) && invented++ < 3)
                            ADD_FAILURE() << "invented row: code " << code << ", start " << StartText(days, start)
                                          << ", duration " << duration << " s";
                    } else if (duration > old->second && key != running) {
                        if (invented++ < 3)
                            ADD_FAILURE() << "grown row: code " << code << ", start " << StartText(days, start) << ", "
                                          << old->second << " s -> " << duration << " s";
                    }
                }
                EXPECT_EQ(pressSeen, pressTaken) << "the press after the cut";
                if (invented > 0)
                    break; // one cut point's rows say enough
            }
            EXPECT_GT(pressesTaken, 0);
        }
    }
}
