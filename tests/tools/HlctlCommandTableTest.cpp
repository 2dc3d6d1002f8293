// hlctl's command table: every command explains itself, in its help and in the manual page.
#include "ProgramRun.h"
#include "SimFixture.h"

#include "tools/CommandTable.h"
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
    std::string usage;
    ASSERT_EQ(run({"--help"}, &usage), 0);
    for (const hlctl::Command& command : hlctl::CommandTable::Commands()) {
        const std::string name = command.name.toStdString();
        EXPECT_FALSE(command.summary.isEmpty()) << name;
        EXPECT_FALSE(command.manual.isEmpty()) << name;
        EXPECT_FALSE(command.argumentsError.isEmpty()) << name;
        EXPECT_NE(usage.find("\n  " + name), std::string::npos) << name;
        std::string out;
        EXPECT_EQ(run({command.name, "--help"}, &out), 0) << name;
        EXPECT_EQ(out.rfind(std::string("Aufruf: hlctl "), 0), 0u) << out;
        EXPECT_NE(out.find(" " + name), std::string::npos) << out;
        // Each flag with its value, and its own help.
        for (const hlctl::Flag& flag : command.flags) {
            EXPECT_FALSE(flag.help.isEmpty()) << name << " --" << flag.name.toStdString();
            const QString words = "--" + flag.name + (flag.valueName.isEmpty() ? "" : " " + flag.valueName);
            EXPECT_NE(out.find("  " + words.toStdString()), std::string::npos) << out;
        }
        EXPECT_EQ(terminal().bytesReceived(), 0u) << name;
    }
    // A command's help names the program it stands for, also through a flag.
    std::string out;
    EXPECT_EQ(run({"read-data", "--help"}, &out), 0);
    EXPECT_NE(out.find("HLminiD"), std::string::npos) << out;
    EXPECT_EQ(run({"collect", "--help"}, &out), 0);
    EXPECT_NE(out.find("HLminiD"), std::string::npos) << out;
    EXPECT_EQ(run({"delete-data", "--help"}, &out), 0);
    EXPECT_NE(out.find("HLmini\n"), std::string::npos) << out;
}

TEST_F(HlctlCommandTableTest, NoTwoCommandsOrFlagsShareAName)
{
    QStringList names;
    for (const hlctl::Command& command : hlctl::CommandTable::Commands()) {
        EXPECT_FALSE(names.contains(command.name)) << command.name.toStdString();
        names << command.name;
        QStringList flags{"help"};
        for (const hlctl::Flag& flag : command.flags) {
            EXPECT_FALSE(flags.contains(flag.name)) << command.name.toStdString() << " --" << flag.name.toStdString();
            flags << flag.name;
        }
    }
}

} // namespace
