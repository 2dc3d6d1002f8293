/*
 * Runs hlctl's commands in-process through HlctlCommand::Run against a simulated terminal behind a
 * pseudo-terminal, capturing exit status, stdout and stderr for each call. Every test gets a fresh
 * simulator from SetUp, and the hlctl helper points each command at that simulator's device unless
 * told not to. Tests shape the terminal's answers by setting its memory and faults before the
 * call, then check the output, the files written, the frames and byte counts the terminal logged,
 * and its memory afterwards. Test mode for QStandardPaths keeps any settings the commands read or
 * save in Qt's test locations.
 */
#include "ClockAnswer.h"
#include "CommandOutput.h"
#include "FifoGuard.h"
#include "ProgramRun.h"

#include "link/PosixSerialLine.h"
#include "link/PortSettings.h"
#include "protocol/Protocol.h"
#include "protocol/TerminalTime.h"
#include "setup/core/SetupImage.h"
#include "sim/PtySimulator.h"
#include "tools/HlctlCommand.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace {

using Result = CommandResult;

class HlctlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Has to be on before anything reads or saves settings, so PortSettings in
        // PortNumberTakesTheSetupProgramsDevice uses the test location.
        QStandardPaths::setTestModeEnabled(true);
        hlsim::Config config;
        config.frameTimeoutMs = 0; // a loaded machine may pause longer between the PC's bytes
        // A new simulator for every test, started before any command; if it fails to start, the
        // test stops here with the simulator's error.
        sim_ = std::make_unique<hlsim::PtySimulator>(config);
        std::string error;
        ASSERT_TRUE(sim_->start(&error)) << error;
    }

    // With withDevice, "--device <simulator path>" goes in front of the given arguments. Pass
    // false for commands that need no terminal, or that name their own --device or --port.
    Result hlctl(QStringList args, bool withDevice = true)
    {
        if (withDevice)
            args = QStringList{"--device", QString::fromStdString(sim_->devicePath())} + args;
        return Capture([&](std::FILE* out, std::FILE* err) { return hlctl::HlctlCommand::Run(args, out, err); });
    }
    QString path(const QString& name) const { return dir_.filePath(name); }
    QByteArray file(const QString& name) const
    {
        QFile f(path(name));
        // A file that is missing or cannot be opened reads as an empty QByteArray.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void setClockAnswer(hl::TerminalTime t)
    {
        // The simulator gets a fault set that holds only this clock answer.
        hlsim::Faults faults;
        faults.answerOverride[hl::CMD_READ_CLOCK] = ClockAnswer(t);
        sim_->terminal().setFaults(faults);
    }

    std::unique_ptr<hlsim::PtySimulator> sim_;
    QTemporaryDir dir_;
};

TEST_F(HlctlTest, InfoPrintsTheVersion)
{
    const Result r = hlctl({"info"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "Version 1.4\n");
}

TEST_F(HlctlTest, InfoFailures)
{
    // A silent terminal is the fault matrix's (HlctlFaultTest), the wake-up's ten attempts
    // TerminalLinkTest's.
    Result r = hlctl({"--device", "/dev/does-not-exist-hl", "info"}, false);
    // Status 8 is what these tests expect whenever the line cannot be opened.
    EXPECT_EQ(r.status, 8);
    EXPECT_EQ(hltest::WithoutSlowLineNote(r.err), "Schnittstelle kann nicht geöffnet werden\n"
                                                   "hlctl: /dev/does-not-exist-hl: Das Gerät gibt es nicht, oder es "
                                                   "lässt sich nicht öffnen.\n");

    sim_->terminal().setFaults({});
    // A second open of the simulator's device, held until the end of the test, so hlctl's own open
    // finds the line busy.
    auto holder = hl::PosixSerialLine::open(sim_->devicePath(), std::chrono::milliseconds(200));
    ASSERT_NE(holder, nullptr);
    r = hlctl({"info"});
    EXPECT_EQ(r.status, 8);
    EXPECT_NE(r.err.find("von einem anderen Programm benutzt"), std::string::npos) << r.err;
}

TEST_F(HlctlTest, UsageErrorsExitTwo)
{
    // Each case is a usage error: unknown command or option, missing or extra argument, bad port
    // or date, or --device together with --port. Each must exit 2 with a message on stderr.
    const QStringList cases[] = {
        {}, {"frobnicate"}, {"--port", "5", "info"}, {"--port", "x", "info"},
        {"--device", "/dev/x", "--port", "1", "info"}, {"info", "extra"}, {"read-setup"},
        {"set-clock", "31.13.2026", "10:00:00"}, {"--bogus", "info"}, {"ports", "/dev/ttyS0"},
    };
    for (const QStringList& args : cases) {
        const Result r = hlctl(args, false);
        EXPECT_EQ(r.status, 2) << args.join(' ').toStdString();
        EXPECT_FALSE(r.err.empty()) << args.join(' ').toStdString();
    }
    const Result help = hlctl({"--help"}, false);
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("write-setup"), std::string::npos);
}

TEST_F(HlctlTest, PortNumberTakesTheSetupProgramsDevice)
{
    hl::PortSettings settings;
    // With comPort 0 the default is used, which the test expects to be port 1 (devices[0]). --port
    // is 1-based: 3 picks devices[2], the simulator, and 1 picks the device that does not exist.
    settings.comPort = 0;
    settings.ports.devices[0] = "/dev/does-not-exist-hl";
    settings.ports.devices[2] = sim_->devicePath();
    settings.save("HLmini");
    EXPECT_EQ(hlctl({"--port", "3", "info"}, false).status, 0);
    EXPECT_EQ(hlctl({"--port", "1", "info"}, false).status, 8);
    EXPECT_EQ(hlctl({"info"}, false).status, 8); // "Com Num" 1
}

TEST_F(HlctlTest, SetupReadSavedWrittenAndReadAgainIsUnchanged)
{
    auto memory = sim_->terminal().memory();
    const char name[] = "Kommen";
    std::copy(name, name + 6, memory.begin() + 35);
    memory[13] = 0x00; // ident 12345678
    memory[14] = 0xBC;
    memory[15] = 0x61;
    memory[16] = 0x4E;
    sim_->terminal().setMemory(memory);
    setClockAnswer(hl::TimeToTerminalTime(std::time(nullptr)));

    ASSERT_EQ(hlctl({"read-setup", path("a.hlm")}).status, 0);
    const QByteArray first = file("a.hlm");
    // 562 bytes: 512 bytes of terminal memory, 4 further bytes checked below, then 46 zero bytes.
    ASSERT_EQ(first.size(), 562);
    EXPECT_EQ(first.mid(512, 4), QByteArray("\x01\x01\x04\x01", 4));
    EXPECT_EQ(first.mid(516), QByteArray(46, '\0'));
    EXPECT_EQ(first.mid(0, 512), QByteArray(reinterpret_cast<const char*>(memory.data()), 512));

    // Terminal addresses start at 0x6000, so this is memory[35], the first letter of "Kommen".
    sim_->terminal().poke(0x6000 + 35, 'X'); // changed in the terminal, restored by the write
    const Result write = hlctl({"write-setup", path("a.hlm")});
    EXPECT_EQ(write.status, 0) << write.err;
    EXPECT_EQ(hltest::WithoutSlowLineNote(write.err), "");
    ASSERT_EQ(hlctl({"read-setup", path("b.hlm")}).status, 0);
    // Reading after the write must give back the first file byte for byte. That proves the write
    // restored the poked byte.
    EXPECT_EQ(file("b.hlm"), first);
}

TEST_F(HlctlTest, WriteSetupWarningsAndRefusals)
{
    // A clock an hour off: the warning, and the write goes on.
    setClockAnswer(hl::TimeToTerminalTime(std::time(nullptr) - 3600));
    ASSERT_EQ(hlctl({"read-setup", path("a.hlm")}).status, 0);
    Result r = hlctl({"write-setup", path("a.hlm")});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(hltest::WithoutSlowLineNote(r.err), "Zeit im Horalux mini weicht von Zeit im PC ab.\n"
                     "Um fehlerhafte Erfassung zu vermeiden sollte die Zeit neu gestellt werden\n");

    // The end pointer's low byte, then its high byte (memory 0x21 and 0x22). Moving it past the
    // empty value 0x615A leaves records in the terminal, and write-setup refuses with status 12.
    sim_->terminal().poke(0x6021, 0x00); // records up to 0x7000
    sim_->terminal().poke(0x6022, 0x70);
    setClockAnswer(hl::TimeToTerminalTime(std::time(nullptr)));
    r = hlctl({"write-setup", path("a.hlm")});
    EXPECT_EQ(r.status, 12);
    EXPECT_NE(r.err.find("Es sind noch Daten im Horalux-Dere.\n"), std::string::npos);
    EXPECT_NE(r.err.find("\"Datentransfer->Daten löschen\" gelöscht werden."), std::string::npos);

    QFile shortFile(path("short.hlm"));
    ASSERT_TRUE(shortFile.open(QIODevice::WriteOnly));
    // One byte short of the 562 a setup file has. It must be refused with status 2 before anything
    // is sent, and the cleared log shows no byte received.
    shortFile.write(QByteArray(561, '\0'));
    shortFile.close();
    sim_->terminal().clearLog();
    r = hlctl({"write-setup", path("short.hlm")});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("Unerwartetes Dateiformat."), std::string::npos);
    EXPECT_EQ(sim_->terminal().bytesReceived(), 0u);

    // A key's name with a tab or a line feed would split every export line of its
    // recordings: such a setup is refused before a byte is sent.
    for (const char control : {'\t', '\n'}) {
        QByteArray setup = file("a.hlm");
        setup[19] = static_cast<char>(std::max<int>(setup[19], 2 + 2)); // at least two keys
        setup.replace(35 + 15, 4, QByteArray("La") + control + 'x'); // F2's name
        QFile spoiled(path("control.hlm"));
        ASSERT_TRUE(spoiled.open(QIODevice::WriteOnly));
        spoiled.write(setup);
        spoiled.close();
        r = hlctl({"write-setup", path("control.hlm")});
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("Der Name der Taste F2 enthält ein Steuerzeichen"), std::string::npos) << r.err;
        EXPECT_EQ(sim_->terminal().bytesReceived(), 0u);
    }
}

TEST_F(HlctlTest, FailedReadWritesNoFile)
{
    // A fault that makes the read fail its checksum (status 9). The file must not be created.
    hlsim::Faults faults;
    faults.statusBlock = 0x61;
    sim_->terminal().setFaults(faults);
    const Result r = hlctl({"read-setup", path("never.hlm")});
    EXPECT_EQ(r.status, 9);
    EXPECT_EQ(hltest::WithoutSlowLineNote(r.err), "Fehler Checksumme\n");
    EXPECT_FALSE(QFile::exists(path("never.hlm")));
}

TEST_F(HlctlTest, ClockCommands)
{
    setClockAnswer(0x56E5232D);
    Result r = hlctl({"read-clock"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "aktuelle Uhrzeit Horalux mini: 15.06.2000 14:30,05\n");

    sim_->terminal().clearLog();
    // Setting the clock must end with this frame as the last one the terminal received.
    r = hlctl({"set-clock", "06.12.2026", "06:15:00"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "Zeit im Horalux mini gestellt\n");
    EXPECT_EQ(sim_->terminal().frames().back(), (std::vector<std::uint8_t>{0x11, 0xE4, 0x57, 0x38, 0x70, 0xA2}));

    // Both times lie outside what the terminal's clock can hold. Each is refused with status 2,
    // the message names 19.09.2059, and no byte is sent.
    for (const char* when : {"20.09.2059 00:00:00", "01.01.1970 12:00:00"}) {
        sim_->terminal().clearLog();
        r = hlctl({"set-clock", when});
        EXPECT_EQ(r.status, 2) << when;
        EXPECT_NE(r.err.find("19.09.2059"), std::string::npos) << when;
        EXPECT_EQ(sim_->terminal().bytesReceived(), 0u) << when;
    }
}

// Every command that reads a file refuses a named pipe or a device at once, with a message.
TEST_F(HlctlTest, CommandsThatReadAFileRefuseAPipeOrADeviceWithoutWaiting)
{
    QTemporaryDir dir;
    const QString pipe = dir.filePath("pipe");
    // A named pipe with no writer: opening it for reading would block, so a refusal without
    // waiting shows hlctl checked the file type first.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QStringList commands[] = {{"list", "F"}, {"export", "F", "-"}, {"summary", "F"}, {"report", "F"},
                                    {"write-setup", "F"}};
    for (const QString& file : {pipe, QStringLiteral("/dev/zero")}) {
        for (QStringList args : commands) {
            SCOPED_TRACE((args.first() + " " + file).toStdString());
            // Only an argument that is exactly "F" is replaced, so command names that contain the
            // letter stay as they are.
            args.replaceInStrings(QRegularExpression("^F$"), file);
            // Per its message, guard.needed() is true only if hlctl waited for a writer on the
            // pipe.
            const hltest::FifoGuard guard(pipe.toStdString(), 5);
            const Result r = hlctl(args);
            EXPECT_FALSE(guard.needed()) << "waited for a writer";
            EXPECT_EQ(r.status, 2);
            EXPECT_NE(r.err.find("keine gewöhnliche Datei"), std::string::npos) << r.err;
        }
    }
    EXPECT_EQ(sim_->terminal().bytesReceived(), 0u) << "nothing sent for a refused file";
}

// Without --force, "delete-data" reads the terminal's state first and deletes only an empty
// terminal: records that no collection has stored are never lost by one command.
TEST_F(HlctlTest, DeleteDataEmptiesOnlyAnEmptyTerminalUnlessForced)
{
    struct Case {
        const char* name;
        // The flags byte, the end pointer and the optional record byte together decide whether the
        // terminal counts as empty.
        std::uint8_t flags;      // memory byte 0: 0x08 event recording, 0 daily statistics
        std::uint16_t end;       // the end pointer
        bool todayRecorded;      // a byte of the record at the end pointer is set
        QStringList args;
        int status;
    };
    const Case cases[] = {
        {"records", 0x08, 0x7000, false, {"delete-data"}, 2},
        {"records, readout profile", 0x08, 0x7000, false, {"delete-data", "--readout"}, 2},
        {"only today's record in daily statistics", 0x00, 0x615A, true, {"delete-data"}, 2},
        {"records, forced", 0x08, 0x7000, false, {"delete-data", "--force"}, 0},
        {"an empty terminal", 0x08, 0x615A, false, {"delete-data"}, 0},
        {"an empty terminal in daily statistics", 0x00, 0x615A, false, {"delete-data", "--readout"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hlsim::Memory memory = sim_->terminal().memory();
        // Clears the record area from address 0x615A on, the end pointer's value for an empty
        // terminal.
        std::fill(memory.begin() + 0x15A, memory.end(), 0);
        memory[0] = c.flags;
        // The end pointer is stored low byte first: 0x7000 becomes 0x00 at 0x21 and 0x70 at 0x22.
        memory[0x21] = static_cast<std::uint8_t>(c.end);
        memory[0x22] = static_cast<std::uint8_t>(c.end >> 8);
        // Puts data in the byte just below the end pointer, address c.end - 1, so a moved pointer
        // really has records behind it.
        if (c.end != 0x615A)
            memory[c.end - 0x6001] = 0x55;
        if (c.todayRecorded)
            memory[c.end - 0x6000 + 2] = 0x3C;
        sim_->terminal().setMemory(memory);

        const Result r = hlctl(c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        const hlsim::Memory after = sim_->terminal().memory();
        if (c.status == 0) {
            // After deleting, the end pointer is 0x615A again, stored low byte first as 0x5A,
            // 0x61.
            EXPECT_EQ(after[0x21], 0x5A);
            EXPECT_EQ(after[0x22], 0x61);
            // Every record byte except the last must be zero.
            EXPECT_TRUE(std::all_of(after.begin() + 0x15A, after.end() - 1, [](std::uint8_t b) { return b == 0; }));
        } else {
            EXPECT_TRUE(after == memory) << "nothing deleted";
            // A refusal changes no byte and names both ways on: forcing the delete, or collecting
            // with --delete.
            EXPECT_NE(r.err.find("hlctl delete-data --force"), std::string::npos) << r.err;
            EXPECT_NE(r.err.find("hlctl collect --delete"), std::string::npos) << r.err;
        }
    }
}

// What the machine has differs; each line is a device under /dev, a tab and its label,
// and the list needs no terminal and no settings.
TEST_F(HlctlTest, PortsListsDevicesWithTheirAdapters)
{
    const Result r = hlctl({"ports"}, false);
    EXPECT_EQ(r.status, 0);
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_EQ(line.rfind("/dev/", 0), 0u) << line;
        EXPECT_NE(line.find('\t'), std::string::npos) << line;
    }
    // An empty list is only allowed together with exactly this message. Otherwise stderr must be
    // empty.
    EXPECT_TRUE(r.out.empty() ? r.err == "hlctl: keine seriellen Schnittstellen gefunden\n" : r.err.empty()) << r.err;
}

TEST_F(HlctlTest, ReportOfANewSetup)
{
    hlmini::SetupImage image = hlmini::SetupImage::NewImage();
    QFile f(path("new.hlm"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A new image written at its full size, with no file header added.
    f.write(reinterpret_cast<const char*>(image.data()), hlmini::SetupImage::kSize);
    f.close();
    const Result r = hlctl({"report", path("new.hlm")}, false);
    EXPECT_EQ(r.status, 0);
    // The report of a new image is exactly nine lines, its first giving ident 0.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 9);
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "SetUp Daten Horalux Dere                              Ident-Nummer: 0");
    EXPECT_NE(r.out.find("Interval 1. Aufforderung kleinstes:        65000s  größtes 65044s"), std::string::npos);
    EXPECT_EQ(hlctl({"report", path("missing.hlm")}, false).status, 2);
}

// A line that holds echoes back (a 16 ms adapter) brings the note with its advice. Without the
// adapter the read is the same; that a quick line brings no note is TerminalLinkTest's, on a
// line that holds nothing back: four echoes through the pseudo-terminal at 9600 baud are late
// enough for the note on a loaded machine alone, as on any transaction (WithoutSlowLineNote).
TEST_F(HlctlTest, SlowLineIsWarnedOnStderrWithWhatToDo)
{
    for (const int adapterLatency : {0, 16}) {
        hlsim::Config config;
        config.frameTimeoutMs = 0;
        config.baud = 9600;
        config.adapterLatencyMs = adapterLatency;
        // Replaces the SetUp simulator with one at 9600 baud and the given adapter latency. The
        // old simulator is destroyed here.
        sim_ = std::make_unique<hlsim::PtySimulator>(config);
        ASSERT_TRUE(sim_->start());
        const Result r = hlctl({"read-clock"});
        EXPECT_EQ(r.status, 0) << adapterLatency;
        EXPECT_NE(r.out.find("Uhrzeit"), std::string::npos) << r.out;
        if (adapterLatency == 0) {
            // With no latency, any note from a loaded machine is stripped before comparing. With
            // 16 ms, the note and its latency_timer advice must both appear.
            EXPECT_EQ(hltest::WithoutSlowLineNote(r.err), "");
        } else {
            EXPECT_NE(r.err.find("Langsame Schnittstelle"), std::string::npos) << r.err;
            EXPECT_NE(r.err.find("latency_timer"), std::string::npos) << r.err;
        }
    }
}

} // namespace
