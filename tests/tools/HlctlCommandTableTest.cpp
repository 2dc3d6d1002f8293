// hlctl's command table: every command explains itself.
#include "ProgramRun.h"
#include "SimFixture.h"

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
    for (const char* command : {"info", "read-setup", "write-setup", "read-clock", "set-clock", "delete-data", "report",
                                "read-data", "list", "export", "collect", "archive", "summary"}) {
        std::string out;
        EXPECT_EQ(run({command, "--help"}, &out), 0) << command;
        EXPECT_EQ(out.rfind(std::string("Aufruf: hlctl "), 0), 0u) << out;
        EXPECT_NE(out.find(std::string(" ") + command), std::string::npos) << out;
        EXPECT_EQ(terminal().bytesReceived(), 0u) << command;
    }
    // A command's flags are in its help, with the program it then stands for.
    std::string out;
    EXPECT_EQ(run({"delete-data", "--help"}, &out), 0);
    EXPECT_NE(out.find("--readout"), std::string::npos) << out;
    EXPECT_EQ(run({"read-data", "--help"}, &out), 0);
    EXPECT_NE(out.find("--correct-date"), std::string::npos) << out;
    EXPECT_NE(out.find("HLminiD"), std::string::npos) << out;
    // Options with a value show it.
    EXPECT_EQ(run({"collect", "--help"}, &out), 0);
    EXPECT_NE(out.find("--archive ORDNER"), std::string::npos) << out;
    EXPECT_NE(out.find("HLminiD"), std::string::npos) << out;
}

} // namespace
