// hlctl's command table: every command explains itself, and a command runs with the link
// profile and the port of the program it stands for.
#include "ProgramRun.h"
#include "SimFixture.h"

#include "link/PortSettings.h"
#include "link/TransferJob.h"
#include "tools/HlctlCommand.h"

#include <QStandardPaths>

#include <cstdio>
#include <string>

namespace {

int run(const QStringList& args, std::string* out = nullptr)
{
    std::FILE* o = std::tmpfile();
    std::FILE* e = std::tmpfile();
    const int status = hlctl::HlctlCommand::Run(args, o, e);
    if (out)
        *out = hltest::ReadAll(o);
    std::fclose(o);
    std::fclose(e);
    return status;
}

class HlctlCommandTableTest : public SimFixture {
protected:
    void SetUp() override
    {
        QStandardPaths::setTestModeEnabled(true);
        SimFixture::SetUp();
    }
};

TEST_F(HlctlCommandTableTest, EveryCommandHasItsOwnHelp)
{
    for (const char* command : {"info", "read-setup", "write-setup", "read-clock", "set-clock", "delete-data", "report"}) {
        std::string out;
        EXPECT_EQ(run({command, "--help"}, &out), 0) << command;
        EXPECT_EQ(out.rfind(std::string("Aufruf: hlctl "), 0), 0u) << out;
        EXPECT_NE(out.find(std::string(" ") + command), std::string::npos) << out;
        EXPECT_EQ(terminal().bytesReceived(), 0u) << command;
    }
    std::string out;
    EXPECT_EQ(run({"delete-data", "--help"}, &out), 0);
    EXPECT_NE(out.find("--readout"), std::string::npos) << out;
}

TEST_F(HlctlCommandTableTest, DeleteDataReadoutTakesTheReadoutProgramsPortAndProfile)
{
    // The setup program's port leads nowhere; the readout program's is the simulator.
    hl::PortSettings setup;
    setup.ports.devices[0] = "/dev/does-not-exist-hl";
    setup.save("HLmini");
    hl::PortSettings readout;
    readout.comPort = 2;
    readout.ports.devices[2] = device();
    readout.save("HLminiD");
    EXPECT_EQ(run({"delete-data"}), hl::TR_PORT_ERROR);
    EXPECT_EQ(run({"delete-data", "--readout"}), 0);

    // Only the readout profile compares the echoes.
    hlsim::Faults faults;
    faults.wrongEcho = true;
    setFaults(faults);
    const QStringList onSim{"--device", QString::fromStdString(device()), "delete-data"};
    EXPECT_EQ(run(onSim + QStringList{"--readout"}), hl::TR_LINE_ERROR);
    EXPECT_EQ(run(onSim), 0);
}

} // namespace
