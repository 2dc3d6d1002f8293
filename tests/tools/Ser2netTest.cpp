// The real network serial server: Debian's ser2net with the configuration the user guide gives
// users, in front of simulated terminals on pseudo-terminals. Every hlctl transaction through
// its raw and its telnet(rfc2217) accepter gives what the direct port gives; a second client
// is refused while a transfer runs. Skipped only where ser2net is not installed
// (scripts/deps.sh installs it).
#include "CommandOutput.h"
#include "NetworkCommands.h"
#include "Ser2net.h"

#include "sim/PtySimulator.h"
#include "tools/HlctlCommand.h"

#include <QStandardPaths>

#include <gtest/gtest.h>

#include <future>

namespace {

using namespace std::chrono_literals;

// Two simulated terminals on pseudo-terminals and ser2net in front of them.
struct Ser2netFixture {
    explicit Ser2netFixture(const hlsim::Config& config) : raw(config), telnet(config)
    {
        std::string error;
        if (!raw.start(&error) || !telnet.start(&error)) {
            ADD_FAILURE() << error;
            return;
        }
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
    // Paced at 9600 baud, so that the read lasts about 0.8 s.
    hlsim::Config config = hltest::ComparableTerminal();
    config.baud = 9600;
    Ser2netFixture ser2net(config);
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
    QTemporaryDir dir;
    for (const Accepter& a : accepters) {
        a.terminal->clearLog();
        auto reading = std::async(std::launch::async, [&] {
            return Capture([&](std::FILE* out, std::FILE* err) {
                return hlctl::HlctlCommand::Run(
                    {"--device", QString::fromStdString(a.device), "read-setup", dir.filePath("setup.hlm")}, out, err);
            });
        });
        // The read has woken the terminal and asks for its first block.
        for (int i = 0; i < 300 && a.terminal->frames().size() < 2; ++i)
            std::this_thread::sleep_for(10ms);
        ASSERT_GE(a.terminal->frames().size(), 2u) << a.device;
        const CommandResult second = Capture([&](std::FILE* out, std::FILE* err) {
            return hlctl::HlctlCommand::Run({"--device", QString::fromStdString(a.otherDevice), "info"}, out, err);
        });
        EXPECT_EQ(second.status, 8) << a.otherDevice << ": " << second.err;
        EXPECT_NE(second.err.find("Port already in use"), std::string::npos) << second.err;
        const CommandResult first = reading.get();
        EXPECT_EQ(first.status, 0) << a.device << ": " << first.err;
    }
}

} // namespace
