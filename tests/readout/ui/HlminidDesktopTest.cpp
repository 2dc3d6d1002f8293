// hlminid on a desktop with a window manager, beside the setup program: after every box and
// dialog the keyboard is back in hlminid's main window, so that the next keys land there
// and not in the other program or nowhere. Driven by keys alone, as a user would.
#include "Desktop.h"
#include "ProgramRun.h"

#include <QByteArray>

namespace {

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

    hltest::Program setup(hltest::ProgramToRun("HL_HLMINI", HL_HLMINI), {},
                          hltest::OnDesktop(desktop_, folder_, "setup"));
    ASSERT_TRUE(desktop_.activeIn(setup.pid(), "HLmini SetUp")) << desktop_.describeActive();
    hltest::Program readout(hltest::ProgramToRun("HL_HLMINID", HL_HLMINID), {},
                            hltest::OnDesktop(desktop_, folder_, "readout"));
    const std::string main = "Horalux Dere Daten auslesen";
    ASSERT_TRUE(desktop_.activeIn(readout.pid(), main)) << desktop_.describeActive();

    const std::string shortFile = "type:" + folder_.path("kurz.hld");
    const std::vector<hltest::KeyStep> steps = {
        // F10, three menus to the right: "Datentransfer", its first entry "Daten lesen"; a
        // port that cannot be opened ends it with a box.
        {{"F10", "Right", "Right", "Right", "Return"}, "Daten lesen"},
        {{"Return"}, "HLminiD"},
        {{"Return"}, main},
        // "Öffnen", a file that is refused with a box.
        {{"ctrl+o"}, "Öffnen"},
        {{"ctrl+a", shortFile, "Return"}, "HLminiD"},
        {{"Return"}, main},
        // The About box.
        {{"F10", "Left", "Return"}, "Info"},
        {{"Return"}, main},
        // The next keys are the readout program's: its "Speichern unter" opens.
        {{"ctrl+s"}, "Speichern unter"},
        {{"Escape"}, main},
    };
    desktop_.follow(readout.pid(), steps);
}

} // namespace
