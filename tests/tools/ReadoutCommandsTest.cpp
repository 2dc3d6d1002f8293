/*
 * Runs hlctl's readout commands (read-data, list, export, delete-data) against the simulated
 * terminal and checks what they leave on disk and what they print. The fixture runs hlctl
 * in-process through Capture and puts the simulator's device in front of the arguments unless a
 * test names its own port. runJob and simulatedRead bypass the command line: they run a
 * transaction on a line straight into the simulator, for the faults that make a line wait. Tests
 * record into the terminal, set faults or a clock answer, then compare the saved files with the
 * terminal's memory or with the core's list and export output.
 */
#include "tools/ReadoutCommands.h"
#include "tools/HlctlCommand.h"
#include "link/PortSettings.h"

#include "protocol/Protocol.h"
#include "protocol/TerminalTime.h"
#include "ClockAnswer.h"
#include "ProgramRun.h"
#include "SimFixture.h"
#include "SimulatedLine.h"
#include "ReadFaults.h"
#include "CommandOutput.h"
#include "readout/core/CHLminiDDoc.h"
#include "records/ExportLines.h"
#include "readout/core/ReadoutTransactions.h"
#include "sim/Recording.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace hl;
using records::DataImage;

namespace {

class ReadoutCommandsTest : public SimFixture {
protected:
    void SetUp() override
    {
        // Test mode makes QStandardPaths hand out test locations; it is switched on before the
        // base SetUp runs.
        QStandardPaths::setTestModeEnabled(true);
        SimFixture::SetUp();
    }
    // hlctl itself, on the simulator unless told otherwise.
    CommandResult hlctl(QStringList args, bool withDevice = true)
    {
        // --device goes before the command because it is an option of hlctl itself; tests that
        // pass their own --device or --port, or that need no port, use withDevice false.
        if (withDevice)
            args = QStringList{"--device", QString::fromStdString(device())} + args;
        return Capture([&](std::FILE* out, std::FILE* err) { return hlctl::HlctlCommand::Run(args, out, err); });
    }
    // The readout profile on a line straight into the simulated terminal, where the paths
    // that wait for silence do not wait.
    int runJob(Transaction transaction, TransferAreaPtr area)
    {
        TransactionContext job(LinkProfile::Readout());
        job.openLine = hltest::SimulatedLineTo(terminal());
        job.data = std::move(area);
        // Stays -1 if the transaction never posts a final code; if it posts several, the last one
        // wins.
        int final = -1;
        job.post = [&](int code, int) {
            if (IsFinalCode(code))
                final = code;
        };
        transaction(job);
        return final;
    }
    // The read through the readout commands on that line, for the faults that make the line
    // wait.
    CommandResult simulatedRead(const QString& file, bool correctDate = false)
    {
        return Capture([&](std::FILE*, std::FILE* err) {
            // ReadData gets a runner instead of a port, so the read goes over the simulated line;
            // the command's status is the final code that runJob returns.
            return hlctl::ReadoutCommands::ReadData([this](Transaction t, TransferAreaPtr a) { return runJob(t, a); },
                                                    file, correctDate, err);
        });
    }
    void record(hlsim::Storage storage, int days = 5) { recordDays(storage, days); }
    void setClockAnswer(TerminalTime t)
    {
        hlsim::Faults faults;
        // The fault set replaces the terminal's answer to the clock command with this time;
        // setFaults installs the whole set, so any faults set earlier are dropped.
        faults.answerOverride[CMD_READ_CLOCK] = ClockAnswer(t);
        setFaults(faults);
    }
    QString path(const QString& name) const { return dir_.filePath(name); }
    QByteArray file(const QString& name) const
    {
        QFile f(path(name));
        // A sentinel instead of an empty array, so a file that is missing never compares equal to
        // an empty expected content.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    void write(const QString& name, const QByteArray& bytes)
    {
        QFile f(path(name));
        // ASSERT in a void helper returns only from the helper, not from the test that calls it.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }

    // Deleted with the fixture, so each test starts with an empty directory.
    QTemporaryDir dir_;
};

TEST_F(ReadoutCommandsTest, ReadDataSavesWhatHlminidSavesAfterARead)
{
    record(hlsim::Storage::Events);
    // Taken before the read, to bound the read time stored in the file from below.
    const std::time_t before = std::time(nullptr);
    const CommandResult r = hlctl({"read-data", path("week.hld")});
    ASSERT_EQ(r.status, 0) << r.err;
    // A loaded machine can delay the port's echoes into a slow-line note.
    EXPECT_EQ(hltest::WithoutSlowLineNote(r.err), "");

    hlminid::CHLminiDDoc doc;
    QString error;
    ASSERT_TRUE(doc.loadFile(path("week.hld"), &error));
    const DataImage& image = doc.image();
    const auto memory = terminal().memory();
    // The saved image must be the terminal's memory byte for byte.
    EXPECT_TRUE(std::equal(memory.begin(), memory.end(), image.data()));
    EXPECT_TRUE(image.clockRead());
    EXPECT_FALSE(image.dateCorrection());
    EXPECT_GE(image.readTime(), before);
    EXPECT_LE(image.readTime(), std::time(nullptr));
    // Decoding the events again on a copy must change nothing: the loaded image already carries
    // its decoded events.
    DataImage decoded = image;
    decoded.DecodeEvents();
    EXPECT_EQ(decoded, image);
    EXPECT_GT(image.eventCount(), 20);
}

TEST_F(ReadoutCommandsTest, EveryFailedReadLeavesNoFile)
{
    // A complete image of 0x5A bytes stands for an earlier read; every failed read must leave it
    // exactly as it was.
    write("old.hld", QByteArray(DataImage::kSize, 0x5A));
    auto readData = [this](const QString& file) { return simulatedRead(file); };
    for (const readouttest::ReadFault& c : readouttest::ReadFaults()) {
        setFaults(c.faults);
        terminal().clearLog();
        EXPECT_EQ(readData(path("new.hld")).status, c.final) << c.name;
        // A failed read must not create the target file, not even an empty or partial one.
        EXPECT_FALSE(QFile::exists(path("new.hld"))) << c.name;
        terminal().clearLog();
        EXPECT_EQ(readData(path("old.hld")).status, c.final) << c.name;
        EXPECT_EQ(file("old.hld"), QByteArray(DataImage::kSize, 0x5A)) << c.name;
    }
    // The explicit device does not exist, so the port cannot open; withDevice is false so the
    // simulator's device is not added as well.
    EXPECT_EQ(hlctl({"--device", "/dev/does-not-exist-hl", "read-data", path("new.hld")}, false).status, TR_PORT_ERROR);
    // Only the earlier file is left: no temporary or partial files remain from any of the failed
    // reads.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{"old.hld"});
}

TEST_F(ReadoutCommandsTest, AnImplausibleTerminalDateInDailyStatistics)
{
    record(hlsim::Storage::Days, 3);
    // A clock answer from 1971 is the implausible terminal date; both passes below save the file
    // with status 0.
    setClockAnswer(TimeToTerminalTime(LocalTime(1971, 5, 1, 9, 0, 0)));
    for (bool correct : {false, true}) {
        const CommandResult r = hlctl(correct ? QStringList{"read-data", path("days.hld"), "--correct-date"}
                                              : QStringList{"read-data", path("days.hld")});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(hltest::WithoutSlowLineNote(r.err).rfind("Datum im Horalux ist gestört.\n", 0), 0u) << r.err;
        hlminid::CHLminiDDoc doc;
        QString error;
        ASSERT_TRUE(doc.loadFile(path("days.hld"), &error));
        // The saved date-correction flag follows --correct-date, while the warning at the start of
        // stderr appears in both passes.
        EXPECT_EQ(doc.image().dateCorrection(), correct);
    }
    // Event recording never asks.
    record(hlsim::Storage::Events);
    // --correct-date before the file name is accepted too, and with event recording there is no
    // warning at all.
    const CommandResult r = hlctl({"read-data", "--correct-date", path("events.hld")});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(hltest::WithoutSlowLineNote(r.err), "");
}

TEST_F(ReadoutCommandsTest, ListAndExport)
{
    hlminid::CHLminiDDoc doc;
    // A new, empty document saved to disk is the file that list reports as having no data.
    doc.onNewDocument();
    QString error;
    ASSERT_TRUE(doc.saveFile(path("empty.hld"), &error));
    CommandResult r = hlctl({"list", path("empty.hld")}, false);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "Keine Daten vorhanden\n");

    // 100 bytes is shorter than a full image, so list refuses the file as having an unexpected
    // format, with status 2.
    write("short.hld", QByteArray(100, 0));
    r = hlctl({"list", path("short.hld")}, false);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("Unerwartetes Dateiformat."), std::string::npos);

    record(hlsim::Storage::Events);
    ASSERT_EQ(hlctl({"read-data", path("week.hld")}).status, 0);
    r = hlctl({"list", path("week.hld")}, false);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find(" Ein "), std::string::npos);
    EXPECT_NE(r.out.find("F01 "), std::string::npos);

    ASSERT_TRUE(doc.loadFile(path("week.hld"), &error));
    // The expected rows come from the export core, computed from the same loaded image.
    const QByteArray rows = records::ExportRows(doc.image(), std::time(nullptr));
    const QByteArray header = records::ExportHeader();
    auto exportTo = [&](const QString& target, bool append) {
        return hlctl(append ? QStringList{"export", path("week.hld"), target, "--append"}
                            : QStringList{"export", path("week.hld"), target}, false);
    };
    // "-" as the target sends the export to standard output.
    r = exportTo("-", false);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(QByteArray::fromStdString(r.out), header + rows);

    EXPECT_EQ(exportTo(path("out.txt"), false).status, 0);
    EXPECT_EQ(file("out.txt"), header + rows);
    // Exporting again without --append is refused with status 2 and leaves the file unchanged.
    r = exportTo(path("out.txt"), false);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("enthält bereits Daten"), std::string::npos) << r.err;
    EXPECT_EQ(file("out.txt"), header + rows);
    // --append adds only the rows: the header is not written a second time.
    EXPECT_EQ(exportTo(path("out.txt"), true).status, 0);
    EXPECT_EQ(file("out.txt"), header + rows + rows);
    // A directory cannot be opened as a target file.
    r = exportTo(dir_.path(), true);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("Datei kann nicht geöffnet werden"), std::string::npos) << r.err;
}

TEST_F(ReadoutCommandsTest, FailedReadsThroughHlctl)
{
    write("old.hld", QByteArray(DataImage::kSize, 0x5A));
    for (const readouttest::ReadFault& c : readouttest::ReadFaults()) {
        // The wake-up's ten time-outs and the slow answers: above, on the simulated line.
        if (c.blocksRead < 0 || c.faults.answerLimit >= 0 || c.faults.wrongEcho)
            continue;
        setFaults(c.faults);
        terminal().clearLog();
        const CommandResult r = hlctl({"read-data", path("new.hld")});
        EXPECT_EQ(r.status, c.final) << c.name;
        // The message depends on the final code: a checksum error or a port error.
        EXPECT_NE(r.err.find(c.final == TR_CHECK_ERROR ? "Fehler Checksumme" : "Schnittstellenfehler"), std::string::npos)
            << c.name << ": " << r.err;
        EXPECT_FALSE(QFile::exists(path("new.hld"))) << c.name;
        terminal().clearLog();
        EXPECT_EQ(hlctl({"read-data", path("old.hld")}).status, c.final) << c.name;
        EXPECT_EQ(file("old.hld"), QByteArray(DataImage::kSize, 0x5A)) << c.name;
    }
    // read-data without a file name and export without a target are wrong calls with status 2.
    EXPECT_EQ(hlctl({"read-data"}).status, 2);
    EXPECT_EQ(hlctl({"export", path("old.hld")}, false).status, 2);
}

TEST_F(ReadoutCommandsTest, TheReadoutCommandsUseTheReadoutProgramsPortAndProfile)
{
    hl::PortSettings readout;
    // The readout program's settings point port index 1 at the simulator; the setup program's
    // settings point index 0 at a device that does not exist.
    readout.comPort = 1;
    readout.ports.devices[1] = device();
    readout.save("HLminiD");
    hl::PortSettings setup;
    setup.ports.devices[0] = "/dev/does-not-exist-hl";
    setup.save("HLmini");
    EXPECT_EQ(hlctl({"read-data", path("a.hld")}, false).status, 0);
    EXPECT_EQ(hlctl({"--port", "2", "read-data", path("b.hld")}, false).status, 0);
    // read-clock uses the setup program's port and fails there, while the readout commands, and
    // delete-data with --readout, use the readout program's port.
    EXPECT_EQ(hlctl({"read-clock"}, false).status, TR_PORT_ERROR);
    EXPECT_EQ(hlctl({"delete-data", "--readout"}, false).status, 0);

    // Only the readout profile compares echoes.
    hlsim::Faults wrongEcho;
    wrongEcho.wrongEcho = true;
    setFaults(wrongEcho);
    // With wrong echoes, only delete-data under the readout profile sees the fault; the default
    // profile completes.
    EXPECT_EQ(hlctl({"delete-data", "--readout"}).status, TR_LINE_ERROR);
    EXPECT_EQ(hlctl({"delete-data"}).status, 0);
}

} // namespace
