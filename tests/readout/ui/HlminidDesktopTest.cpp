// hlminid on a desktop with a window manager, beside the setup program: after every box and
// dialog the keyboard is back in hlminid's main window, so that the next keys land there
// and not in the other program or nowhere. Driven by keys alone, as a user would.
#include "Desktop.h"
#include "ProgramRun.h"

#include <QByteArray>

namespace {

std::string program(const char* variable, const char* built)
{
    const char* other = std::getenv(variable);
    return other ? other : built;
}

class HlminidDesktopTest : public ::testing::Test {
protected:
    hltest::Desktop desktop_;
    hltest::ByteNamedFolder folder_;
};

TEST_F(HlminidDesktopTest, AfterBoxesAndDialogsTheKeysGoToTheReadoutProgram)
{
    ASSERT_TRUE(desktop_.ready());
    folder_.write("kurz.hld", QByteArray(100, '\0'));
    // A port that cannot be opened: "Daten lesen" ends with a box.
    hltest::WriteSettings(folder_, "readout", "HLminiD.conf",
                          QByteArray("[Einstellungen]\nCom%20Num=1\nDevice1=") + QByteArray::fromStdString(folder_.path("kein-tty")) +
                      "\n");

    hltest::Program setup(program("HL_HLMINI", HL_HLMINI), {}, hltest::OnDesktop(desktop_, folder_, "setup"));
    ASSERT_TRUE(desktop_.activeIn(setup.pid(), "HLmini SetUp")) << desktop_.describeActive();
    hltest::Program readout(program("HL_HLMINID", HL_HLMINID), {}, hltest::OnDesktop(desktop_, folder_, "readout"));
    const std::string main = "Horalux Dere Daten auslesen";
    ASSERT_TRUE(desktop_.activeIn(readout.pid(), main)) << desktop_.describeActive();

    struct Step {
        const char* name;
        std::vector<std::string> keys; // a "type:" entry types its text
        const char* dialog;            // the title of what opens, then is answered with Return
    };
    const std::string shortFile = "type:" + folder_.path("kurz.hld");
    const Step steps[] = {
        // F10, three menus to the right: "Datentransfer", its first entry "Daten lesen".
        {"Daten lesen, then \"Schnittstelle kann nicht geöffnet werden\"",
         {"F10", "Right", "Right", "Right", "Return", "Return"}, "HLminiD"},
        {"Öffnen, then \"Unerwartetes Dateiformat.\"", {"ctrl+o", "ctrl+a", shortFile, "Return"}, "HLminiD"},
        {"Info", {"F10", "Left", "Return"}, "Info"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        desktop_.keys(step.keys);
        ASSERT_TRUE(desktop_.activeIn(readout.pid(), step.dialog)) << desktop_.describeActive();
        desktop_.key("Return");
        EXPECT_TRUE(desktop_.activeIn(readout.pid(), main)) << desktop_.describeActive();
    }
    // The next keys are the readout program's: its "Speichern unter" opens.
    desktop_.key("ctrl+s");
    EXPECT_TRUE(desktop_.activeIn(readout.pid(), "Speichern unter")) << desktop_.describeActive();
    desktop_.key("Escape");
    EXPECT_TRUE(desktop_.activeIn(readout.pid(), main)) << desktop_.describeActive();
}

} // namespace
