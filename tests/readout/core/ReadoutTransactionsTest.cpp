/*
 * Tests the readout transactions against a simulated terminal. ReadData copies the terminal's
 * memory block by block into the transfer area, with the clock and version after it, and reports
 * progress as it goes. When it fails it keeps the blocks already read and leaves the rest of the
 * area zero. DeleteData runs under the readout profile and stops when an echo is wrong, and the
 * job table maps each job id to its transaction. Every test runs through run(), which builds a
 * readout-profile context and collects its reports; setting openLine_ swaps the simulator's port
 * for a direct line.
 */
#include "Reports.h"
#include "SimFixture.h"
#include "SimulatedLine.h"
#include "ReadFaults.h"

#include "link/DeleteData.h"
#include "protocol/Protocol.h"
#include "protocol/TerminalTime.h"
#include "records/DataImage.h"
#include "readout/core/DeleteUnchangedData.h"
#include "readout/core/ReadoutTransactions.h"
#include "readout/core/RecordState.h"

#include <algorithm>

using namespace hl;
using records::DataImage;

namespace {

class ReadoutTransactionsTest : public SimFixture {
protected:
    // An area as a dialog hands it over: zero, with marks where the read must not write.
    static TransferAreaPtr markedArea()
    {
        // The 0x2000 offset is marked here but never checked by marksKept, because the first byte
        // after the blocks is checked on its own in the failure test.
        auto area = std::make_shared<TransferArea>(DataImage::kSize, 0);
        for (int offset : {DataImage::kEventCount, DataImage::kDateCorrection, DataImage::kReadTime,
                           DataImage::kEventTable, 0x2000, DataImage::kSize - 1})
            (*area)[static_cast<std::size_t>(offset)] = 0x77;
        return area;
    }
    // With the readout profile on the simulator's port, on `dev`, or on the line that
    // `openLine_` opens.
    Reports run(hl::Transaction transaction, TransferAreaPtr area, std::string dev = {})
    {
        // Reports gathers each progress value and the final code that the transaction posts, and
        // the tests compare them whole.
        Reports reports;
        TransactionContext job(LinkProfile::Readout());
        job.device = dev.empty() ? device() : dev;
        job.data = std::move(area);
        job.post = reports.post();
        // An empty openLine_ leaves the transaction to open `job.device` itself; once a test sets
        // it, that test's later runs use the direct line.
        job.openLine = openLine_;
        transaction(job);
        return reports;
    }
    void fillMemory()
    {
        auto memory = terminal().memory();
        for (std::size_t i = 0; i < memory.size(); ++i)
            memory[i] = static_cast<std::uint8_t>(i * 13 + i / 256);
        terminal().setMemory(memory);
    }
    static bool marksKept(const TransferArea& area)
    {
        for (int offset : {DataImage::kEventCount, DataImage::kDateCorrection, DataImage::kReadTime,
                           DataImage::kEventTable, DataImage::kSize - 1})
            if (area[static_cast<std::size_t>(offset)] != 0x77)
                return false;
        return true;
    }
    static std::vector<int> progressUpToBlock(int lastBlock)
    {
        // The opening values 2 and 4 come first, then 3k + 4 for each block read; lastBlock 1
        // gives {2, 4, 4, 7}, and block 31 ends at 97 as in the full read.
        std::vector<int> values{2, 4};
        for (int k = 0; k <= lastBlock; ++k)
            values.push_back(3 * k + 4);
        return values;
    }

    std::function<std::unique_ptr<SerialLine>()> openLine_;
};

TEST_F(ReadoutTransactionsTest, ReadDataCopiesTheMemoryTheClockAndTheVersion)
{
    fillMemory();
    hlsim::Faults faults;
    // The clock as the terminal sends it, unconverted.
    faults.answerOverride[CMD_READ_CLOCK] = {0x12, 0x34, 0x56, 0x78, static_cast<std::uint8_t>(0x12 + 0x34 + 0x56 + 0x78)};
    setFaults(faults);
    auto area = markedArea();
    const Reports reports = run(hlminid::ReadData, area);

    EXPECT_EQ(reports.final(), TR_DONE);
    std::vector<int> progress{2, 4, 4, 7, 10, 13, 16, 19, 22, 25, 28, 31, 34, 37, 40, 43, 46, 49, 52,
                              55, 58, 61, 64, 67, 70, 73, 76, 79, 82, 85, 88, 91, 94, 97};
    EXPECT_EQ(reports.progress(), progress);
    const auto memory = terminal().memory();
    EXPECT_TRUE(std::equal(memory.begin(), memory.end(), area->begin()));
    EXPECT_EQ((*area)[0x4000], 0x12);
    EXPECT_EQ((*area)[0x4003], 0x78);
    EXPECT_EQ((*area)[0x4004], 1);
    EXPECT_EQ((*area)[0x4008], 1);
    EXPECT_EQ((*area)[0x4009], 4);
    EXPECT_TRUE(marksKept(*area));

    const auto frames = terminal().frames();
    // That is an opening frame, one request for each of the 32 blocks, and a closing frame.
    ASSERT_EQ(frames.size(), 34u);
    EXPECT_EQ(frames[0], (std::vector<std::uint8_t>{0x0A}));
    for (int k = 0; k < 32; ++k)
        EXPECT_EQ(frames[static_cast<std::size_t>(k + 1)],
                  (std::vector<std::uint8_t>{0x0E, static_cast<std::uint8_t>(0x60 + k), 0x00,
                                             static_cast<std::uint8_t>(0x5A + k)}));
    EXPECT_EQ(frames[33], (std::vector<std::uint8_t>{0x0B, 0x00, 0x00, 0xF7}));
}

TEST_F(ReadoutTransactionsTest, ReadDataFailuresKeepTheBlocksReadSoFar)
{
    fillMemory();
    const auto memory = terminal().memory();
    // Straight into the simulated terminal: the same bytes, and the read time-outs of the
    // silent cases pass at once.
    openLine_ = hltest::SimulatedLineTo(terminal());
    for (const readouttest::ReadFault& c : readouttest::ReadFaults()) {
        setFaults(c.faults);
        terminal().clearLog();
        auto area = markedArea();
        const Reports reports = run(hlminid::ReadData, area);
        EXPECT_EQ(reports.final(), c.final) << c.name;
        // A negative blocksRead means the fault came before any block, so only the first progress
        // value is reported.
        EXPECT_EQ(reports.progress(), c.blocksRead < 0 ? std::vector<int>{2} : progressUpToBlock(c.blocksRead - 1)) << c.name;
        // The count is clamped at zero, so no bytes are compared for the early faults; 32 blocks
        // of 256 make the 8192 limit below.
        const int copied = std::max(c.blocksRead, 0) * 256;
        EXPECT_TRUE(std::equal(memory.begin(), memory.begin() + copied, area->begin())) << c.name;
        if (copied < 8192) {
            EXPECT_EQ((*area)[static_cast<std::size_t>(copied)], 0) << c.name;
        }
        // No failure may leave the clock-read byte set, even when every block arrived.
        EXPECT_EQ((*area)[DataImage::kClockRead], 0) << c.name;
        EXPECT_TRUE(marksKept(*area)) << c.name;
    }
}

TEST_F(ReadoutTransactionsTest, ReadDataOnAPortThatCannotBeOpenedReportsOnlyThat)
{
    const Reports reports = run(hlminid::ReadData, markedArea(), "/dev/does-not-exist-hl");
    // Nothing else may be reported, not even the first progress value.
    EXPECT_EQ(reports.list(), (std::vector<std::pair<int, int>>{{TR_PORT_ERROR, 0}}));
}

TEST_F(ReadoutTransactionsTest, DeleteDataRunsWithTheReadoutProfile)
{
    auto memory = terminal().memory();
    memory[0x21] = 0x00;
    memory[0x22] = 0x70;
    // The 0xA5 fill shows which bytes the deletion writes and which it leaves.
    std::fill(memory.begin() + 0x15A, memory.end(), 0xA5);
    terminal().setMemory(memory);
    EXPECT_EQ(run(DeleteData, nullptr).final(), TR_DONE);
    EXPECT_EQ(terminal().peek(0x7FFE), 0);
    EXPECT_EQ(terminal().peek(0x7FFF), 0xA5);

    // The readout profile compares echoes: a wrong one ends the deletion at its first frame.
    hlsim::Faults wrongEcho;
    wrongEcho.wrongEcho = true;
    setFaults(wrongEcho);
    // A direct line lets the silent case after the wrong echo time out at once.
    openLine_ = hltest::SimulatedLineTo(terminal());
    EXPECT_EQ(run(DeleteData, nullptr).final(), TR_LINE_ERROR);
}

TEST_F(ReadoutTransactionsTest, TheJobTableRunsTheReadAndTheDeletion)
{
    const auto jobs = hlminid::ReadoutJobs();
    EXPECT_EQ(jobs.at(JOB_READ_DATA), &hlminid::ReadData);
    EXPECT_EQ(jobs.at(JOB_DELETE_DATA), &DeleteData);
    // "Daten löschen": what the terminal holds, then the deletion only while it holds just that.
    EXPECT_EQ(jobs.at(hlminid::JOB_READ_RECORD_STATE), &hlminid::ReadRecordState);
    EXPECT_EQ(jobs.at(hlminid::JOB_DELETE_UNCHANGED), &hlminid::DeleteUnchangedData);
    // The size check makes sure the table holds no other job.
    EXPECT_EQ(jobs.size(), 4u);
}

} // namespace
