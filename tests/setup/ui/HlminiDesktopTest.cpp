// hlmini on a desktop with a window manager, beside the readout program: after the box that
// stops "SetUp schreiben" ("Es sind noch Daten im Horalux-Dere...") and after the clock's box,
// the keyboard is back in hlmini's main window. Driven by keys alone, as a user would.
#include "Desktop.h"
#include "ProgramRun.h"
#include "SimFixture.h"

#include <QByteArray>

namespace {

std::string program(const char* variable, const char* built)
{
    const char* other = std::getenv(variable);
    return other ? other : built;
}

class HlminiDesktopTest : public SimFixture {
protected:
    hltest::Desktop desktop_;
    hltest::ByteNamedFolder folder_;
};

TEST_F(HlminiDesktopTest, AfterBoxesTheKeysGoToTheSetupProgram)
{
    ASSERT_TRUE(desktop_.ready());
    recordDays(hlsim::Storage::Events, 3);
    hltest::WriteSettings(folder_, "setup", "HLmini.conf",
                          QByteArray("[Einstellungen]\nCom%20Num=1\nDevice1=") + QByteArray::fromStdString(device()) + "\n");

    hltest::Program readout(program("HL_HLMINID", HL_HLMINID), {}, hltest::OnDesktop(desktop_, folder_, "readout"));
    ASSERT_TRUE(desktop_.activeIn(readout.pid(), "Horalux Dere Daten auslesen")) << desktop_.describeActive();
    hltest::Program setup(program("HL_HLMINI", HL_HLMINI), {}, hltest::OnDesktop(desktop_, folder_, "setup"));
    const std::string main = "HLmini SetUp";
    ASSERT_TRUE(desktop_.activeIn(setup.pid(), main)) << desktop_.describeActive();

    // Each step: keys, then the window that must have the keyboard afterwards (its title), so
    // that no key is sent before the window it is meant for has opened. F10 and four menus to
    // the right: "Datentransfer" with "SetUp lesen", "SetUp schreiben", "Uhr lesen", ...
    struct Step {
        std::vector<std::string> keys;
        std::string active;
    };
    const std::vector<Step> steps = {
        {{"F10", "Right", "Right", "Right", "Right", "Down", "Return"}, "SetUp schreiben"},
        {{"Return"}, "HLmini"}, // "Es sind noch Daten im Horalux-Dere..."
        {{"Return"}, main},
        {{"F10", "Right", "Right", "Right", "Right", "Down", "Down", "Return"}, "HLmini"}, // the clock's box
        {{"Return"}, main},
        // The next keys are the setup program's: its "Speichern unter" opens.
        {{"ctrl+s"}, "Speichern unter"},
        {{"Escape"}, main},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.keys.front() + " ... -> " + step.active);
        desktop_.keys(step.keys);
        // The boxes carry the program's name alone as their caption.
        ASSERT_TRUE(hltest::Desktop::waitFor([&] {
            const std::string title = desktop_.activeTitle();
            return desktop_.activePid() == setup.pid() &&
                   (step.active == "HLmini" ? title == step.active : title.find(step.active) != std::string::npos);
        }, 10000)) << desktop_.describeActive();
    }
}

} // namespace
