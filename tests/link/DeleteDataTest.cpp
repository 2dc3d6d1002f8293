#include "Reports.h"
#include "ScriptedLine.h"
#include "SimFixture.h"

#include "link/DeleteData.h"
#include "link/Protocol.h"

using namespace hl;

namespace {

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
};

TEST_F(DeleteDataTest, ClearsTheRecordMemoryButItsLastByte)
{
    auto memory = terminal().memory();
    for (std::size_t i = 0x15A; i < memory.size(); ++i)
        memory[i] = 0xA5;
    memory[0x21] = 0x00; // end pointer 0x7000: the terminal holds data
    memory[0x22] = 0x70;
    terminal().setMemory(memory);

    const Reports reports = run(device());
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

    const auto frames = terminal().frames();
    // Wake-up, 6 single bytes, 244 clears, 31 single bytes, end delete, end.
    ASSERT_EQ(frames.size(), 1u + 6 + 244 + 31 + 2);
    EXPECT_EQ(frames[1], (std::vector<std::uint8_t>{0x0C, 0x61, 0x5A, 0xB3, 0x00}));
    EXPECT_EQ(frames[7], (std::vector<std::uint8_t>{0x13, 0x61, 0x60, 0xC0}));
    EXPECT_EQ(frames[250], (std::vector<std::uint8_t>{0x13, 0x7F, 0xC0, 0x3E}));
    EXPECT_EQ(frames[251], (std::vector<std::uint8_t>{0x0C, 0x7F, 0xE0, 0x57, 0x00}));
    EXPECT_EQ(frames[281], (std::vector<std::uint8_t>{0x0C, 0x7F, 0xFE, 0x75, 0x00}));
    EXPECT_EQ(frames[282], (std::vector<std::uint8_t>{0x10, 0x0A, 0x0A, 0x10}));
    EXPECT_EQ(frames[283], (std::vector<std::uint8_t>{0x0F, 0x0A, 0x0A, 0x0F}));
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
        const Reports reports = run(device());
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
