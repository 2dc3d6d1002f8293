/*
 * Runs the setup transactions against a terminal simulator. Each test sets simulator memory,
 * faults or answer overrides, calls a transaction through run(), and checks the posted reports,
 * the filled transfer area and the frames the simulator logged. By default the transaction talks
 * through SimulatedLineTo straight to the simulated terminal. Tests that clear openLine_ go
 * through the simulator's device path instead. Loops within one test reuse the same simulator, so
 * they reset faults and the frame log between cases.
 */
#include "protocol/Protocol.h"
#include "protocol/TerminalTime.h"
#include "ClockAnswer.h"
#include "Reports.h"
#include "ScriptedLine.h"
#include "SimulatedLine.h"
#include "setup/core/SetupTransactions.h"
#include "sim/PtySimulator.h"

#include <gtest/gtest.h>


using namespace hl;
using namespace hlmini;

namespace {

using Report = std::pair<int, int>;

class SetupTransactionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        hlsim::Config config;
        config.frameTimeoutMs = 0; // a loaded machine may pause longer between the PC's bytes
        sim_ = std::make_unique<hlsim::PtySimulator>(config);
        std::string error;
        // ASSERT inside SetUp stops this test when the simulator fails to start, and reports its
        // error text.
        ASSERT_TRUE(sim_->start(&error)) << error;
        openLine_ = hltest::SimulatedLineTo(terminal());
    }

    hlsim::TerminalSimulator& terminal() { return sim_->terminal(); }

    // On the line that `openLine_` opens, or when it is null on the simulator's port or on
    // `device`.
    Reports run(Transaction transaction, TransferAreaPtr area, std::string device = {})
    {
        // Builds a job with the Setup link profile, runs the transaction on it and returns the
        // Reports whose post function the job carried.
        Reports reports;
        TransactionContext job(LinkProfile::Setup());
        job.device = device.empty() ? sim_->devicePath() : device;
        job.data = std::move(area);
        job.now = now_;
        job.post = reports.post();
        job.openLine = openLine_;
        transaction(job);
        return reports;
    }

    // Counts logged frames whose first byte is the write command. It is used to prove that a
    // refused write sent no byte writes.
    std::size_t writes() const
    {
        std::size_t n = 0;
        for (const auto& f : sim_->terminal().frames())
            n += f[0] == CMD_WRITE_BYTE;
        return n;
    }

    std::unique_ptr<hlsim::PtySimulator> sim_;
    // The clock handed to the transaction as now. It stays empty unless a test fixes it to a known
    // local time.
    std::function<std::time_t()> now_;
    // Straight into the simulated terminal unless a case says otherwise: the same bytes as
    // through its port, without a read time-out for each wake-up and each silence.
    std::function<std::unique_ptr<SerialLine>()> openLine_;
};

// Memory is filled with i * 7 + 3 cut to a byte (i = 40 gives 283, stored as 27), so a byte read
// from the wrong place shows. The 512 memory bytes must land in order at the start of the 562-byte
// area, followed by 0, 1, 4, 1. Progress runs 20, 40, 60, 80.
TEST_F(SetupTransactionsTest, ReadSetupFillsBothBlocksAndTheVersion)
{
    auto memory = terminal().memory();
    for (int i = 0; i < 512; ++i)
        memory[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i * 7 + 3);
    terminal().setMemory(memory);
    openLine_ = nullptr; // through the port, as the program runs it
    auto area = std::make_shared<TransferArea>(562, 0);
    const auto reports = run(ReadSetup, area);
    EXPECT_EQ(reports.progress(), (std::vector<int>{20, 40, 60, 80}));
    EXPECT_EQ(reports.final(), TR_DONE);
    EXPECT_TRUE(std::equal(memory.begin(), memory.begin() + 512, area->begin()));
    EXPECT_EQ((*area)[512], 0);
    EXPECT_EQ((*area)[513], 1);
    EXPECT_EQ((*area)[514], 4);
    EXPECT_EQ((*area)[515], 1);
    const auto frames = terminal().frames();
    // The first frame is not checked. The two read frames that follow differ only in their second
    // and last bytes, one frame per block.
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[1], (std::vector<std::uint8_t>{0x0E, 0x60, 0x00, 0x5A}));
    EXPECT_EQ(frames[2], (std::vector<std::uint8_t>{0x0E, 0x61, 0x00, 0x5B}));
}

// How far progress gets shows where each fault stops the read. A bad status on the second block is
// found after all four steps, a wrong sum after three and a missing answer after two. A device
// that does not open yields only TR_PORT_ERROR, with no progress at all.
TEST_F(SetupTransactionsTest, ReadSetupFailures)
{
    struct Case {
        const char* name;
        hlsim::Faults faults;
        std::vector<int> progress;
        int final;
    };
    hlsim::Faults secondBlock;
    secondBlock.statusBlock = 0x61;
    hlsim::Faults badSum;
    badSum.badSum = true;
    hlsim::Faults noAnswer;
    noAnswer.answerLimit = 0; // echoes come, the answer never does
    const Case cases[] = {
        {"status of the second block", secondBlock, {20, 40, 60, 80}, TR_CHECK_ERROR},
        {"wrong sum", badSum, {20, 40, 60}, TR_CHECK_ERROR},
        {"answer missing", noAnswer, {20, 40}, TR_LINE_ERROR},
    };
    for (const Case& c : cases) {
        // Faults and the frame log are reset for each case on the same simulator.
        terminal().setFaults(c.faults);
        terminal().clearLog();
        const auto reports = run(ReadSetup, std::make_shared<TransferArea>(562, 0));
        EXPECT_EQ(reports.progress(), c.progress) << c.name;
        EXPECT_EQ(reports.final(), c.final) << c.name;
    }
    // With no line factory, run opens the device path it is given, here one that does not exist.
    openLine_ = nullptr;
    const auto reports = run(ReadSetup, std::make_shared<TransferArea>(562, 0), "/dev/does-not-exist-hl");
    EXPECT_EQ(reports.list(), (std::vector<Report>{{TR_PORT_ERROR, 0}}));

    // No terminal: the first progress comes before the wake-up fails.
    openLine_ = hltest::OpenSilentLine;
    const auto silent = run(ReadSetup, std::make_shared<TransferArea>(562, 0));
    EXPECT_EQ(silent.list(), (std::vector<Report>{{TR_PROGRESS, 20}, {TR_LINE_ERROR, 0}}));
}

// Every area byte is 0x80 + i cut to a byte, so each written value can be told from the terminal's
// own. Only offsets 0..21 and 35..334 are written, 22 + 300 = 322 byte writes. Bytes 22..34 and
// 335..511 keep what the terminal held before.
TEST_F(SetupTransactionsTest, WriteSetupWritesTheConfigurationAroundTheTerminalsOwnBytes)
{
    const std::time_t now = LocalTime(2026, 12, 6, 6, 15, 0);
    // The simulated clock answers exactly now, so no clock warning enters the report list.
    now_ = [now] { return now; };
    hlsim::Faults faults;
    faults.answerOverride[CMD_READ_CLOCK] = ClockAnswer(TimeToTerminalTime(now));
    terminal().setFaults(faults);
    const auto before = terminal().memory();
    openLine_ = nullptr; // through the port, as the program runs it

    auto area = std::make_shared<TransferArea>(562, 0);
    for (std::size_t i = 0; i < 562; ++i)
        (*area)[i] = static_cast<std::uint8_t>(0x80 + i);
    const auto reports = run(WriteSetup, area);
    EXPECT_EQ(reports.final(), TR_DONE);

    // Progress opens with 2, 4, 5. After that there is one report for every fourth written offset,
    // at offset * 95 / 335 + 5. Offset 0 gives 5, and offset 332 gives 31540 / 335 = 94, plus 5 =
    // 99.
    std::vector<int> expected{2, 4, 5};
    for (int i = 0; i <= 334; ++i)
        if ((i <= 21 || i >= 35) && i % 4 == 0)
            expected.push_back(i * 95 / 335 + 5);
    EXPECT_EQ(reports.progress(), expected);
    EXPECT_EQ(expected[3], 5);
    EXPECT_EQ(expected.back(), 99);

    const auto memory = terminal().memory();
    for (std::size_t i = 0; i < 512; ++i) {
        const bool written = i <= 21 || (i >= 35 && i <= 334);
        ASSERT_EQ(memory[i], written ? (*area)[i] : before[i]) << i;
    }
    const auto frames = terminal().frames();
    // One unchecked first frame, the two fixed frames checked below, 322 byte writes and the
    // closing frame: 326 in all.
    ASSERT_EQ(frames.size(), 1u + 1 + 1 + 322 + 1);
    EXPECT_EQ(frames[1], (std::vector<std::uint8_t>{0x0B, 0x60, 0x00, 0x57}));
    EXPECT_EQ(frames[2], (std::vector<std::uint8_t>{0x0E, 0x60, 0x00, 0x5A}));
    // Byte frames carry the address 0x6000 + offset in their second and third bytes. The 22nd
    // write is 0x6015 (offset 21), the next jumps to 0x6023 (offset 35), and the last is 0x614E
    // (offset 334).
    EXPECT_EQ(frames[3][1] << 8 | frames[3][2], 0x6000);
    EXPECT_EQ(frames[3 + 21][1] << 8 | frames[3 + 21][2], 0x6015);
    EXPECT_EQ(frames[3 + 22][1] << 8 | frames[3 + 22][2], 0x6023);
    EXPECT_EQ(frames[3 + 321][1] << 8 | frames[3 + 321][2], 0x614E);
    EXPECT_EQ(frames.back(), (std::vector<std::uint8_t>{0x0F, 0x0A, 0x0A, 0x0F}));
}

// Bytes 33 and 34 lie inside the range WriteSetup leaves untouched. Each of the three pairs stored
// there must end the write with TR_NOT_EMPTY before any byte-write frame is sent.
TEST_F(SetupTransactionsTest, WriteSetupRefusesATerminalThatHoldsData)
{
    for (auto pointer : {std::pair<int, int>{0x5A, 0x62}, {0x00, 0x70}, {0x5B, 0x61}}) {
        auto memory = terminal().memory();
        memory[33] = static_cast<std::uint8_t>(pointer.first);
        memory[34] = static_cast<std::uint8_t>(pointer.second);
        terminal().setMemory(memory);
        terminal().clearLog();
        const auto reports = run(WriteSetup, std::make_shared<TransferArea>(562, 0));
        EXPECT_EQ(reports.final(), TR_NOT_EMPTY);
        EXPECT_EQ(writes(), 0u);
    }
}

// Terminal clock offsets of exactly ±300 seconds pass quietly, while ±301 add TR_CLOCK_DEVIATES.
// The write still finishes with TR_DONE, and the warning comes right after progress 4.
TEST_F(SetupTransactionsTest, ClockDeviationWarnsBeyondThreeHundredSeconds)
{
    const std::time_t now = LocalTime(2026, 6, 1, 10, 0, 0);
    now_ = [now] { return now; };
    struct Case {
        int offset;
        bool warned;
    };
    for (Case c : {Case{300, false}, Case{-300, false}, Case{301, true}, Case{-301, true}}) {
        hlsim::Faults faults;
        faults.answerOverride[CMD_READ_CLOCK] = ClockAnswer(TimeToTerminalTime(now + c.offset));
        terminal().setFaults(faults);
        const auto reports = run(WriteSetup, std::make_shared<TransferArea>(562, 0));
        EXPECT_EQ(reports.final(), TR_DONE) << c.offset;
        const auto list = reports.list();
        const auto warning = std::find(list.begin(), list.end(), Report{TR_CLOCK_DEVIATES, 0});
        EXPECT_EQ(warning != list.end(), c.warned) << c.offset;
        if (c.warned) {
            EXPECT_EQ(*(warning - 1), (Report{TR_PROGRESS, 4})) << c.offset;
        }
    }
}

// Each case overrides one answer of an otherwise healthy write. A bad clock sum, or a refused or
// wrongly summed byte write, ends in TR_CHECK_ERROR. A refused end answer gives TR_LINE_ERROR.
TEST_F(SetupTransactionsTest, WriteSetupFailures)
{
    struct Case {
        const char* name;
        std::uint8_t code;
        std::vector<std::uint8_t> answer;
        int final;
    };
    const Case cases[] = {
        {"clock sum", CMD_READ_CLOCK, {1, 2, 3, 4, 0}, TR_CHECK_ERROR},
        {"byte refused", CMD_WRITE_BYTE, {0x01, 0x01}, TR_CHECK_ERROR},
        {"byte sum", CMD_WRITE_BYTE, {0x00, 0x01}, TR_CHECK_ERROR},
        {"end refused", CMD_END, {0x01, 0x01}, TR_LINE_ERROR},
    };
    for (const Case& c : cases) {
        hlsim::Faults faults;
        faults.answerOverride[c.code] = c.answer;
        terminal().setFaults(faults);
        EXPECT_EQ(run(WriteSetup, std::make_shared<TransferArea>(562, 0)).final(), c.final) << c.name;
    }
}

// ReadClock stores the clock answer in the 4-byte area lowest byte first, so 0x56E5232D becomes 2D
// 23 E5 56. SetClock sends the area bytes in that order, with one more byte after the first two.
// Afterwards the simulated clock must lie within 5 seconds of the value sent.
TEST_F(SetupTransactionsTest, ClockReadAndSet)
{
    hlsim::Faults faults;
    faults.answerOverride[CMD_READ_CLOCK] = ClockAnswer(0x56E5232D);
    terminal().setFaults(faults);
    auto area = std::make_shared<TransferArea>(4, 0);
    EXPECT_EQ(run(ReadClock, area).list(), (std::vector<Report>{{TR_DONE, 0}}));
    EXPECT_EQ(*area, (TransferArea{0x2D, 0x23, 0xE5, 0x56}));

    terminal().setFaults({});
    terminal().clearLog();
    auto value = std::make_shared<TransferArea>(TransferArea{0xE4, 0x57, 0x70, 0xA2});
    EXPECT_EQ(run(SetClock, value).list(), (std::vector<Report>{{TR_CLOCK_SET, 0}}));
    EXPECT_EQ(terminal().frames().back(), (std::vector<std::uint8_t>{0x11, 0xE4, 0x57, 0x38, 0x70, 0xA2}));
    // 0xA27057E4 is the four sent area bytes read as one little-endian word.
    EXPECT_LE(TerminalTimeToTime(terminal().clock()) - TerminalTimeToTime(0xA27057E4), 5);

    struct Case {
        std::vector<std::uint8_t> answer;
        int final;
    };
    // A set-clock answer of two equal bytes counts as set, while two differing bytes count as a
    // check error.
    for (const Case& c : {Case{{0x05, 0x05}, TR_CLOCK_SET}, Case{{0x05, 0x06}, TR_CHECK_ERROR}}) {
        hlsim::Faults f;
        f.answerOverride[CMD_SET_CLOCK] = c.answer;
        terminal().setFaults(f);
        EXPECT_EQ(run(SetClock, value).list(), (std::vector<Report>{{c.final, 0}}));
    }
    // A clock answer that fails its check yields only TR_CHECK_ERROR, with nothing stored before
    // it.
    hlsim::Faults badClock;
    badClock.answerOverride[CMD_READ_CLOCK] = {1, 2, 3, 4, 5};
    terminal().setFaults(badClock);
    EXPECT_EQ(run(ReadClock, area).list(), (std::vector<Report>{{TR_CHECK_ERROR, 0}}));
}

} // namespace
