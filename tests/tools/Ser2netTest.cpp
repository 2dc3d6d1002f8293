// The real network serial server: Debian's ser2net with the configuration the user guide gives
// users, in front of simulated terminals on pseudo-terminals. Every hlctl transaction through
// its raw and its telnet(rfc2217) accepter gives what the direct port gives; a second client
// is refused while a transfer runs. Skipped only where ser2net is not installed
// (scripts/deps.sh installs it).
#include "CommandOutput.h"
#include "LineGate.h"
#include "NetworkCommands.h"
#include "RunTransaction.h"
#include "Ser2net.h"
#include "WaitUntil.h"

#include "link/DeviceAddress.h"
#include "link/TcpSerialLine.h"
#include "setup/core/SetupImage.h"
#include "setup/core/SetupTransactions.h"
#include "sim/PtySimulator.h"
#include "tools/HlctlCommand.h"

#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <future>

namespace {

using namespace std::chrono_literals;

// Two simulated terminals on pseudo-terminals and ser2net in front of them.
struct Ser2netFixture {
    explicit Ser2netFixture(const hlsim::Config& config, bool nodelay = true) : raw(config), telnet(config)
    {
        std::string error;
        if (!raw.start(&error) || !telnet.start(&error)) {
            ADD_FAILURE() << error;
            return;
        }
        if (!nodelay)
            server.withoutNodelay();
        QString why;
        ok = server.start(QStringLiteral(HL_USER_GUIDE), raw.devicePath(), telnet.devicePath(), &why);
        if (!ok)
            ADD_FAILURE() << why.toStdString();
    }
    hlsim::PtySimulator raw, telnet;
    hltest::Ser2net server;
    bool ok = false;
};

class Ser2netTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (hltest::Ser2net::Program().isEmpty())
            GTEST_SKIP() << "ser2net is not installed (scripts/deps.sh installs it): the test against the real "
                            "network serial server does not run";
        QStandardPaths::setTestModeEnabled(true);
    }
};

TEST_F(Ser2netTest, EveryCommandThroughBothAcceptersAsOnTheDirectPort)
{
    hlsim::PtySimulator direct(hltest::ComparableTerminal());
    ASSERT_TRUE(direct.start());
    const std::vector<hltest::Outcome> expected = hltest::RunEveryCommand(direct.devicePath(), direct.terminal());

    Ser2netFixture ser2net(hltest::ComparableTerminal());
    ASSERT_TRUE(ser2net.ok);
    hltest::ExpectSameOutcomes(hltest::RunEveryCommand(ser2net.server.rawDevice(), ser2net.raw.terminal()), expected,
                               "ser2net raw");
    hltest::ExpectSameOutcomes(hltest::RunEveryCommand(ser2net.server.telnetDevice(), ser2net.telnet.terminal()),
                               expected, "ser2net telnet(rfc2217)");
}

TEST_F(Ser2netTest, ASecondClientIsRefusedWhileATransferRuns)
{
    Ser2netFixture ser2net(hltest::ComparableTerminal());
    ASSERT_TRUE(ser2net.ok);
    struct Accepter {
        std::string device;      // the first client's, through this PC's lock
        std::string otherDevice; // the same server reached as from another PC: no lock of ours
        hlsim::TerminalSimulator* terminal;
    };
    const Accepter accepters[] = {
        {ser2net.server.rawDevice(), ser2net.server.rawDevice("127.0.0.2"), &ser2net.raw.terminal()},
        {ser2net.server.telnetDevice(), ser2net.server.telnetDevice("127.0.0.2"), &ser2net.telnet.terminal()},
    };
    for (const Accepter& a : accepters) {
        a.terminal->clearLog();
        // The first client reads the setup as hlctl does; once it has woken the terminal and
        // read the first block, it is held at the second block's first byte, so that the
        // second client comes while the transfer certainly runs, however the machine
        // schedules the two.
        hltest::LineGate gate;
        gate.closeAfter(5); // the wake-up and the first block's command
        const hl::LinkProfile profile = hl::LinkProfile::Setup();
        auto area = std::make_shared<hl::TransferArea>(hlmini::SetupImage::kSize);
        auto reading = std::async(std::launch::async, [&] {
            return hltest::RunTransaction(hlmini::ReadSetup, profile, {}, area,
                                          hltest::GatedLineTo(
                                              [&]() -> std::unique_ptr<hl::SerialLine> {
                                                  return hl::TcpSerialLine::open(*hl::DeviceAddress::Parse(a.device),
                                                                                 profile.readTimeout);
                                              },
                                              gate));
        });
        ASSERT_TRUE(hltest::WaitUntil([&] { return gate.holding(); })) << a.device;
        ASSERT_EQ(a.terminal->frames().size(), 2u) << a.device;
        const CommandResult second = Capture([&](std::FILE* out, std::FILE* err) {
            return hlctl::HlctlCommand::Run({"--device", QString::fromStdString(a.otherDevice), "info"}, out, err);
        });
        EXPECT_EQ(second.status, 8) << a.otherDevice << ": " << second.err;
        EXPECT_NE(second.err.find("Port already in use"), std::string::npos) << second.err;
        gate.open();
        EXPECT_EQ(reading.get(), hl::TR_DONE) << a.device;
    }
}

// An accepter without tcp(nodelay), as older guides write it: every short packet waits for
// the PC's delayed acknowledgement, echoes or answers as the server's reads fall, and a setup
// write takes twice as long and more. The note names the cause and what to do.
TEST_F(Ser2netTest, AnAccepterWithoutNodelayIsNamedAsTheCause)
{
    // At the line's own pace, so that echoes and answers come apart as from a terminal.
    hlsim::Config paced = hltest::ComparableTerminal();
    paced.baud = 9600;
    Ser2netFixture ser2net(paced, false);
    ASSERT_TRUE(ser2net.ok);
    QTemporaryDir dir;
    for (const std::string& device : {ser2net.server.rawDevice()}) {
        const auto hlctl = [&](const QString& command) {
            return Capture([&](std::FILE* out, std::FILE* err) {
                return hlctl::HlctlCommand::Run({"--device", QString::fromStdString(device), command, dir.filePath("s.hlm")},
                                                out, err);
            });
        };
        ASSERT_EQ(hlctl("read-setup").status, 0) << device;
        const CommandResult r = hlctl("write-setup");
        EXPECT_EQ(r.status, 0) << device << ": " << r.err;
        EXPECT_NE(r.err.find("Nagle-Algorithmus"), std::string::npos) << device << ": " << r.err;
        EXPECT_NE(r.err.find("tcp(nodelay)"), std::string::npos) << device << ": " << r.err;
    }
}

} // namespace
