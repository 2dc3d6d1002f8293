// The application object hlctl runs a command in: chosen from the parsed command line, a GUI
// application for archive timesheet into a PDF (drawn with Qt Gui) and a core application for
// everything else, also for the timesheet as a workbook and when an argument only happens to
// be the word "timesheet". In the process: where no GUI application can start, every other
// command still runs; the timesheet draws its PDF without a display.
#include "CommandOutput.h"
#include "ProgramRun.h"
#include "WorktimeRows.h"

#include "archive/Archive.h"
#include "tools/HlctlCommand.h"
#include "tools/SheetWriters.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using hlctl::HlctlCommand::Application;

// A platform no Qt has: a GUI application cannot start where it is asked for.
constexpr const char* kNoPlatform = "QT_QPA_PLATFORM=hl-no-such-platform";

class HlctlProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        archive::Archive archive;
        QString error;
        ASSERT_TRUE(archive.open(dir_.path(), {}, &error) &&
                    worktimetest::StoreFixture(archive, worktimetest::OrdinaryWeeks(), &error))
            << error.toStdString();
        hlctl::SheetWriters::HandIn(); // in this process, as the program has them from its module
    }

    std::string folder() const { return dir_.path().toStdString(); }
    std::string path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)).toStdString(); }

    // hlctl as a whole process, with `env` on top of the test's environment.
    hltest::ProgramResult hlctl(const std::vector<std::string>& args, const std::vector<std::string>& env)
    {
        hltest::ProgramOptions options;
        options.env.push_back("XDG_RUNTIME_DIR=" + folder()); // Qt Gui's, unless `env` names another
        options.env.insert(options.env.end(), env.begin(), env.end());
        return hltest::RunProgram(HL_HLCTL, args, options);
    }

    QTemporaryDir dir_;
};

// The kind asked for, once, from the parsed command line: before anything is written, also
// the usage and a refusal, so that all of it comes from the application hlctl runs in.
TEST_F(HlctlProgramTest, TheParsedCommandChoosesTheApplication)
{
    const QString archive = dir_.path();
    const struct {
        QStringList args;
        Application kind;
        int status;
    } cases[] = {
        // A month without data: refused before anything is drawn.
        {{"archive", "--archive", archive, "timesheet", "--month", "01.2026", dir_.filePath("jan.pdf")}, Application::Gui, 2},
        // Refused by the timesheet itself: still the command that draws.
        {{"archive", "--archive", archive, "timesheet", "nov.pdf"}, Application::Gui, 2},
        {{"archive", "--archive", archive, "timesheet", "--month", "01.2026", dir_.filePath("jan.txt")}, Application::Gui, 2},
        // A workbook is written, not drawn.
        {{"archive", "--archive", archive, "timesheet", "--month", "01.2026", dir_.filePath("jan.xlsx")}, Application::Core, 2},
        // The word elsewhere: a name, a file, a command that is none, a value.
        {{"archive", "--archive", archive, "name", "5", "timesheet"}, Application::Core, 0},
        {{"archive", "--archive", archive, "names"}, Application::Core, 0},
        {{"list", "timesheet"}, Application::Core, 2},
        {{"timesheet", "--month", "11.2026", "nov.pdf"}, Application::Core, 2},
        {{"archive", "--archive", archive, "--ident", "9", "summary", "--format", "timesheet"}, Application::Core, 2},
        // Answers from the command line alone draw nothing.
        {{"--help"}, Application::Core, 0},
        {{"archive", "timesheet", "--help"}, Application::Core, 0},
        {{"archive", "--frob", "timesheet"}, Application::Core, 2},
    };
    for (const auto& c : cases) {
        const std::string line = c.args.join(' ').toStdString();
        std::vector<Application> asked;
        long writtenBefore = -1;
        const CommandResult r = Capture([&](std::FILE* out, std::FILE* err) {
            return hlctl::HlctlCommand::Run(c.args, out, err, [&](Application kind) {
                asked.push_back(kind);
                writtenBefore = std::ftell(out) + std::ftell(err);
            });
        });
        EXPECT_EQ(r.status, c.status) << line << ": " << r.err;
        ASSERT_EQ(asked.size(), 1u) << line;
        EXPECT_EQ(asked.front(), c.kind) << line;
        EXPECT_EQ(writtenBefore, 0) << line;
    }
    // The name that is the word was set, by the command that sets names.
    const CommandResult names = Capture([&](std::FILE* out, std::FILE* err) {
        return hlctl::HlctlCommand::Run({"archive", "--archive", archive, "names"}, out, err);
    });
    EXPECT_EQ(names.out, "Ident-Nummer\tName\n5\ttimesheet\n");
}

// Where no GUI application can start, a core command runs as anywhere; the same place stops
// the timesheet, which shows that it is a GUI application that could not start there.
TEST_F(HlctlProgramTest, ACommandThatDrawsNothingRunsWhereNoGuiCanStart)
{
    const struct {
        std::vector<std::string> args;
        int status;
        const char* out; // its start
    } cases[] = {
        {{"--help"}, 0, "Aufruf: hlctl"},
        {{"archive", "--archive", folder(), "name", "5", "timesheet"}, 0, ""},
        {{"archive", "--archive", folder(), "names"}, 0, "Ident-Nummer\tName\n5\ttimesheet\n"},
        {{"archive", "--archive", folder(), "timesheet", "--help"}, 0, "Aufruf: hlctl archive"},
        {{"list", "timesheet"}, 2, ""},
        {{"archive", "--archive", folder(), "timesheet", "--month", "11.2026", path("nov.xlsx")}, 0, ""},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const std::string& arg : c.args)
            line += " " + arg;
        const hltest::ProgramResult r = hlctl(c.args, {kNoPlatform});
        EXPECT_EQ(r.exitCode, c.status) << line << ": " << hltest::Describe(r);
        EXPECT_EQ(r.out.rfind(c.out, 0), 0u) << line << ": " << r.out;
        EXPECT_EQ(r.err.find("platform"), std::string::npos) << line << ": " << r.err;
    }
    EXPECT_TRUE(hltest::ReadFileBytes(path("nov.xlsx")).startsWith("PK\x03\x04"));

    // Qt ends a GUI application without a platform at once (abort): no core file of it.
    const rlimit noCore{0, 0};
    ASSERT_EQ(::setrlimit(RLIMIT_CORE, &noCore), 0);
    const hltest::ProgramResult timesheet =
        hlctl({"archive", "--archive", folder(), "timesheet", "--month", "11.2026", path("nov.pdf")}, {kNoPlatform});
    EXPECT_NE(timesheet.exitCode, 0) << hltest::Describe(timesheet);
    EXPECT_EQ(hltest::ReadFileBytes(path("nov.pdf")), "<missing>");
}

// Without a platform named and without a display, the timesheet draws on the offscreen
// platform: its PDF is written and holds the sheet. Nothing is said, also where there is no
// runtime directory (root, a timer job without a login session).
TEST_F(HlctlProgramTest, TheTimesheetWritesItsPdfWithoutADisplay)
{
    for (const bool runtimeDirectory : {true, false}) {
        SCOPED_TRACE(runtimeDirectory ? "with a runtime directory" : "without one");
        std::vector<std::string> env{"QT_QPA_PLATFORM=", "DISPLAY=", "WAYLAND_DISPLAY="};
        if (!runtimeDirectory)
            env.push_back("XDG_RUNTIME_DIR=");
        const hltest::ProgramResult r = hlctl({"archive", "--archive", folder(), "timesheet", "--month", "11.2026",
                                               path("nov.pdf")},
                                              env);
        ASSERT_EQ(r.exitCode, 0) << hltest::Describe(r);
        EXPECT_EQ(r.err, "");
        ASSERT_TRUE(hltest::ReadFileBytes(path("nov.pdf")).startsWith("%PDF"));
        QProcess extract;
        extract.start(QStringLiteral("pdftotext"), {QString::fromStdString(path("nov.pdf")), QStringLiteral("-")});
        ASSERT_TRUE(extract.waitForFinished(60000)) << "pdftotext (poppler-utils) is needed";
        EXPECT_TRUE(extract.readAllStandardOutput().contains("Stundenzettel"));
    }
}

// An hlctl without its sheet module (another folder, nothing beside it): every command that
// neither draws nor writes a workbook runs as anywhere; the timesheet and the summary workbook
// fail, saying which file is missing, and write nothing.
TEST_F(HlctlProgramTest, WithoutItsModuleOnlyThePdfAndTheWorkbooksFail)
{
    QTemporaryDir alone;
    const QString copy = alone.filePath(QStringLiteral("hlctl"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(HL_HLCTL), copy));
    const struct {
        std::vector<std::string> args;
        int status;
        const char* file; // what it would write
    } cases[] = {
        {{"archive", "--archive", folder(), "names"}, 0, nullptr},
        {{"archive", "--archive", folder(), "summary", "--by", "month"}, 0, nullptr},
        {{"archive", "--archive", folder(), "timesheet", "--month", "11.2026", path("nov.pdf")}, 2, "nov.pdf"},
        {{"archive", "--archive", folder(), "timesheet", "--month", "11.2026", path("nov.xlsx")}, 2, "nov.xlsx"},
        {{"archive", "--archive", folder(), "summary", "--format", "xlsx", "--output", path("summe.xlsx")}, 2,
         "summe.xlsx"},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const std::string& arg : c.args)
            line += " " + arg;
        hltest::ProgramOptions options;
        options.env = {"XDG_RUNTIME_DIR=" + folder()};
        const hltest::ProgramResult r = hltest::RunProgram(copy.toStdString(), c.args, options);
        EXPECT_EQ(r.exitCode, c.status) << line << ": " << hltest::Describe(r);
        if (!c.file) {
            EXPECT_EQ(r.err, "") << line;
            continue;
        }
        EXPECT_NE(r.err.find("hlctl-sheets.so"), std::string::npos) << line << ": " << r.err;
        EXPECT_EQ(hltest::ReadFileBytes(path(c.file)), "<missing>") << line;
    }
}

} // namespace
