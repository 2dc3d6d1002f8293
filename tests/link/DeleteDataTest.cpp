#include "Reports.h"
#include "ScriptedLine.h"
#include "SimFixture.h"
#include "SimulatedLine.h"

#include "link/DeleteData.h"
#include "protocol/Protocol.h"

#include <algorithm>

using namespace hl;

namespace {

// The deletion's frames are the subject here, not the port (TerminalLinkTest's): the
// transactions run on a line straight into the simulated terminal, whose answers are there at
// once, so that hundreds of exchanges depend on no read time-out of a busy machine.
class DeleteDataTest : public SimFixture {
protected:
    // On the port `dev`, or on the line that `openLine` opens.
    Reports run(const std::string& dev, std::function<std::unique_ptr<SerialLine>()> openLine = {})
    {
        Reports reports;
        TransactionContext job(LinkProfile::Setup());
        job.device = dev;
        job.post = reports.post();
        job.openLine = std::move(openLine);
        DeleteData(job);
        return reports;
    }
    // On a line to the simulated terminal.
    Reports runOnTerminal() { return run({}, hltest::SimulatedLineTo(terminal())); }
};

TEST_F(DeleteDataTest, EmptiesTheTerminalBeforeItClearsTheRecordMemoryButItsLastByte)
{
    // In event recording the end pointer alone says what is recorded: it is reset first. In
    // daily statistics an empty memory shows its first day record, which is cleared before
    // the reset, while the old end pointer still dates it by the second record.
    struct Case {
        const char* name;
        std::uint8_t flags;
        int clearedBeforeReset; // bytes 0x615A.. cleared before the first CMD_END_DELETE
        int clears;             // 32-byte clears (the bytes 0x6180.. of the first record are single)
    };
    const Case cases[] = {{"event recording", 0x0E, 0, 244}, {"daily statistics", 0x06, 62, 243}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto memory = terminal().memory();
        memory[0] = c.flags;
        for (std::size_t i = 0x15A; i < memory.size(); ++i)
            memory[i] = 0xA5;
        memory[0x21] = 0x00; // end pointer 0x7000: the terminal holds data
        memory[0x22] = 0x70;
        terminal().setMemory(memory);
        terminal().clearLog();

        const Reports reports = runOnTerminal();
        EXPECT_EQ(reports.final(), TR_DONE);
        // 2, 4, 4 before the clears; one value after every tenth clear; 100 at the end.
        const std::vector<int> expected{2,  4,  4,  4,  7,  11, 15, 19, 23, 27, 31, 35, 39, 43, 47,
                                        50, 54, 58, 62, 66, 70, 74, 78, 82, 86, 90, 94, 97, 100};
        EXPECT_EQ(reports.progress(), expected);

        const auto after = terminal().memory();
        for (std::size_t i = 0x15A; i < 0x1FFF; ++i)
            ASSERT_EQ(after[i], 0) << std::hex << i;
        EXPECT_EQ(after[0x1FFF], 0xA5);
        EXPECT_EQ(after[0x21], 0x5A); // the end command reset the end pointer
        EXPECT_EQ(after[0x22], 0x61);

        // The wake-up, the configuration block (the storage method), then the clearing.
        const auto frames = terminal().frames();
        ASSERT_GE(frames.size(), 4u);
        EXPECT_EQ(frames[1], (std::vector<std::uint8_t>{0x0E, 0x60, 0x00, 0x5A}));
        const std::vector<std::uint8_t> endDelete{0x10, 0x0A, 0x0A, 0x10}, end{0x0F, 0x0A, 0x0A, 0x0F};
        EXPECT_EQ(frames[frames.size() - 2], endDelete);
        EXPECT_EQ(frames.back(), end);
        // Every address of 0x615A..0x7FFE cleared once, by single bytes or by 32-byte
        // clears at 32-byte boundaries, and nothing else written.
        std::vector<int> times(0x8000, 0);
        int clears = 0, clearedBeforeReset = -1, covered = 0, highestBeforeReset = 0;
        for (std::size_t f = 2; f + 2 < frames.size(); ++f) {
            const auto& frame = frames[f];
            if (frame == endDelete) {
                EXPECT_EQ(clearedBeforeReset, -1) << "a second reset at frame " << f;
                clearedBeforeReset = covered;
                continue;
            }
            const int address = frame[1] << 8 | frame[2];
            ASSERT_EQ(frame[3], CheckByte(frame[0], frame[1], frame[2])) << f;
            if (clearedBeforeReset == -1)
                highestBeforeReset = std::max(highestBeforeReset, address + (frame[0] == CMD_CLEAR_32 ? 31 : 0));
            if (frame[0] == CMD_CLEAR_32) {
                EXPECT_EQ(address % 32, 0) << std::hex << address;
                ++clears;
                for (int a = address; a < address + 32; ++a)
                    ++times[static_cast<std::size_t>(a)];
                covered += 32;
            } else {
                ASSERT_EQ(frame.size(), 5u) << f;
                EXPECT_EQ(frame[0], CMD_WRITE_BYTE);
                EXPECT_EQ(frame[4], 0);
                ++times[static_cast<std::size_t>(address)];
                ++covered;
            }
        }
        EXPECT_EQ(clears, c.clears);
        EXPECT_EQ(clearedBeforeReset, c.clearedBeforeReset);
        if (c.clearedBeforeReset > 0) {
            EXPECT_EQ(highestBeforeReset, kRecordStart + c.clearedBeforeReset - 1); // the second record untouched
        }
        for (int a = 0; a < 0x8000; ++a)
            ASSERT_EQ(times[static_cast<std::size_t>(a)], a >= kRecordStart && a <= 0x7FFE ? 1 : 0) << std::hex << a;
    }
}

TEST_F(DeleteDataTest, FailuresEndWithTheirCode)
{
    struct Case {
        const char* name;
        hlsim::Faults faults;
        int final;
        std::vector<int> progress;
    };
    hlsim::Faults clearRefused;
    clearRefused.answerOverride[CMD_CLEAR_32] = {0x00, 0x01};
    hlsim::Faults writeRefused;
    writeRefused.answerOverride[CMD_WRITE_BYTE] = {0x01, 0x01};
    hlsim::Faults endDeleteRefused;
    endDeleteRefused.answerOverride[CMD_END_DELETE] = {0x01, 0x01};
    hlsim::Faults endRefused;
    endRefused.answerOverride[CMD_END] = {0x00, 0x01};
    const Case cases[] = {
        {"clear answered 00 01", clearRefused, TR_CHECK_ERROR, {2, 4, 4}},
        {"write refused", writeRefused, TR_CHECK_ERROR, {2, 4}},
        {"end delete refused", endDeleteRefused, TR_LINE_ERROR, {}},
        {"end refused", endRefused, TR_LINE_ERROR, {}},
    };
    for (const Case& c : cases) {
        setFaults(c.faults);
        const Reports reports = runOnTerminal();
        EXPECT_EQ(reports.final(), c.final) << c.name;
        if (!c.progress.empty()) {
            EXPECT_EQ(reports.progress(), c.progress) << c.name;
        }
    }
}

TEST_F(DeleteDataTest, NoTerminalFailsAfterTheFirstProgress)
{
    // The wake-up's own time-out is TerminalLinkTest's; here the line answers nothing at once.
    const Reports reports = run({}, hltest::OpenSilentLine);
    EXPECT_EQ(reports.list(), (std::vector<std::pair<int, int>>{{TR_PROGRESS, 2}, {TR_LINE_ERROR, 0}}));
}

TEST_F(DeleteDataTest, PortThatCannotBeOpened)
{
    const Reports reports = run("/dev/does-not-exist-hl");
    EXPECT_EQ(reports.list(), (std::vector<std::pair<int, int>>{{TR_PROGRESS, 2}, {TR_PORT_ERROR, 0}}));
}

} // namespace
