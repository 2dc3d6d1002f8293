// hlmini on a desktop with a window manager, beside the readout program: after the box that
// stops "SetUp schreiben" ("Es sind noch Daten im Horalux-Dere...") and after the clock's box,
// the keyboard is back in hlmini's main window. Driven by keys alone, as a user would.
#include "Desktop.h"
#include "ProgramRun.h"
#include "SimFixture.h"

#include <QByteArray>

namespace {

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

    hltest::Program readout(hltest::ProgramToRun("HL_HLMINID", HL_HLMINID), {},
                            hltest::OnDesktop(desktop_, folder_, "readout"));
    ASSERT_TRUE(desktop_.activeIn(readout.pid(), "Horalux Dere Daten auslesen")) << desktop_.describeActive();
    hltest::Program setup(hltest::ProgramToRun("HL_HLMINI", HL_HLMINI), {},
                          hltest::OnDesktop(desktop_, folder_, "setup"));
    const std::string main = "HLmini SetUp";
    ASSERT_TRUE(desktop_.activeIn(setup.pid(), main)) << desktop_.describeActive();

    // F10 and four menus to the right: "Datentransfer" with "SetUp lesen", "SetUp schreiben",
    // "Uhr lesen", ... The boxes carry the program's name alone as their caption.
    const std::vector<hltest::KeyStep> steps = {
        {{"F10", "Right", "Right", "Right", "Right", "Down", "Return"}, "SetUp schreiben"},
        {{"Return"}, "HLmini", true}, // "Es sind noch Daten im Horalux-Dere..."
        {{"Return"}, main},
        {{"F10", "Right", "Right", "Right", "Right", "Down", "Down", "Return"}, "HLmini", true}, // the clock's box
        {{"Return"}, main},
        // The next keys are the setup program's: its "Speichern unter" opens.
        {{"ctrl+s"}, "Speichern unter"},
        {{"Escape"}, main},
    };
    desktop_.follow(setup.pid(), steps);
}

} // namespace
