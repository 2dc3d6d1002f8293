#pragma once
// Every hlctl transaction against one simulated terminal, with what each did, so that a
// network device can be compared with the direct port byte for byte: exit status and
// output, the frames the terminal received, its memory afterwards and the file written.
#include "CommandOutput.h"

#include "protocol/Protocol.h"
#include "protocol/TerminalTime.h"
#include "sim/Config.h"
#include "sim/TerminalSimulator.h"
#include "tools/HlctlCommand.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hltest {

// A terminal whose every answer can be compared between runs: 0xFF in the setup and the
// records (read, written back and echoed, each doubled on an RFC 2217 connection), and a
// clock that reads the same on every run.
inline hlsim::Config ComparableTerminal()
{
    hlsim::Config config;
    config.frameTimeoutMs = 0; // a loaded machine may pause longer between the PC's bytes
    for (int i : {13, 14, 15, 16, 40, 41, 200, 300, 511, 600, 4000, 8191})
        config.memory[static_cast<std::size_t>(i)] = 0xFF;
    const auto clock = hl::TerminalTimeBytes(0x56E5232D);
    std::vector<std::uint8_t> answer(clock.begin(), clock.end());
    answer.push_back(hl::ByteSum(answer.data(), 4));
    config.faults.answerOverride[hl::CMD_READ_CLOCK] = answer;
    return config;
}

// Every transaction of hlctl, in an order that each leaves the terminal ready for the next;
// FILE stands for a file in a temporary folder.
inline std::vector<QStringList> EveryCommand()
{
    return {
        {"info"}, {"read-setup", "FILE"}, {"write-setup", "FILE"}, {"read-clock"},
        {"set-clock", "06.12.2026", "06:15:00"}, {"read-data", "FILE"}, {"delete-data", "--readout"}, {"delete-data"},
    };
}

// The part of a file that comes from the terminal alone: a setup file whole, a readout
// file's memory, clock and version (its decoded part depends on the time of its reading).
constexpr qsizetype kReadoutFileRead = 0x400A;

struct Outcome {
    CommandResult result;
    std::vector<std::vector<std::uint8_t>> frames;
    hlsim::Memory memory;
    QByteArray file;
};

// Runs EveryCommand() on `device`, the terminal behind it being `terminal`.
inline std::vector<Outcome> RunEveryCommand(const std::string& device, hlsim::TerminalSimulator& terminal)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("file");
    std::vector<Outcome> outcomes;
    for (QStringList args : EveryCommand()) {
        args.replaceInStrings("FILE", file);
        terminal.clearLog();
        Outcome o;
        o.result = Capture([&](std::FILE* out, std::FILE* err) {
            return hlctl::HlctlCommand::Run(QStringList{"--device", QString::fromStdString(device)} + args, out, err);
        });
        o.result.err = WithoutSlowLineNote(o.result.err);
        o.frames = terminal.frames();
        o.memory = terminal.memory();
        QFile f(file);
        if (f.open(QIODevice::ReadOnly))
            o.file = f.readAll().left(kReadoutFileRead);
        EXPECT_EQ(o.result.status, 0) << device << " " << args.join(' ').toStdString() << ": " << o.result.err;
        outcomes.push_back(o);
    }
    return outcomes;
}

// Expects `net`, run on a network device, to equal `direct`, run on the direct port.
inline void ExpectSameOutcomes(const std::vector<Outcome>& net, const std::vector<Outcome>& direct,
                               const std::string& transport)
{
    ASSERT_EQ(net.size(), direct.size()) << transport;
    const std::vector<QStringList> commands = EveryCommand();
    for (std::size_t i = 0; i < net.size(); ++i) {
        const std::string context = transport + " " + commands[i].join(' ').toStdString();
        EXPECT_EQ(net[i].result.status, direct[i].result.status) << context;
        EXPECT_EQ(net[i].result.out, direct[i].result.out) << context;
        EXPECT_EQ(net[i].result.err, direct[i].result.err) << context;
        EXPECT_EQ(net[i].frames, direct[i].frames) << context;
        EXPECT_EQ(net[i].memory, direct[i].memory) << context;
        EXPECT_EQ(net[i].file, direct[i].file) << context;
    }
}

} // namespace hltest
