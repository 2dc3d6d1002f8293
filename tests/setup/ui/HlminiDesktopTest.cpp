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

    struct Step {
        const char* name;
        std::vector<std::string> keys;
    };
    // F10, four menus to the right: "Datentransfer" with "SetUp lesen", "SetUp schreiben",
    // "Uhr lesen", ...
    const Step steps[] = {
        {"SetUp schreiben, then \"Es sind noch Daten im Horalux-Dere\"",
         {"F10", "Right", "Right", "Right", "Right", "Down", "Return", "Return"}},
        {"Uhr lesen, then its box", {"F10", "Right", "Right", "Right", "Right", "Down", "Down", "Return"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        desktop_.keys(step.keys);
        // The box carries the program's name as its caption.
        ASSERT_TRUE(desktop_.activeIn(setup.pid(), "HLmini")) << desktop_.describeActive();
        ASSERT_TRUE(hltest::Desktop::waitFor([&] { return desktop_.activeTitle() == "HLmini"; })) << desktop_.describeActive();
        desktop_.key("Return");
        EXPECT_TRUE(desktop_.activeIn(setup.pid(), main)) << desktop_.describeActive();
    }
    // The next keys are the setup program's: its "Speichern unter" opens.
    desktop_.key("ctrl+s");
    EXPECT_TRUE(desktop_.activeIn(setup.pid(), "Speichern unter")) << desktop_.describeActive();
    desktop_.key("Escape");
    EXPECT_TRUE(desktop_.activeIn(setup.pid(), main)) << desktop_.describeActive();
}

} // namespace
