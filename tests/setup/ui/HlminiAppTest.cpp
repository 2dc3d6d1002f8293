// The setup program's start-up: port choice from the settings, the command line (open,
// PDF), the two menu bars, and quitting with the worker stopped.
#include "FileBytes.h"
#include "MessageRecorder.h"
#include "StartUp.h"
#include "docview/MainFrame.h"
#include "docview/MessageBox.h"
#include "setup/core/CHLminiDoc.h"
#include "setup/ui/CHLminiApp.h"
#include "setup/ui/CMainFrame.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QLabel>
#include <QSettings>
#include <QStatusBar>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace hlmini;

namespace {

using Captured = hltest::CapturedStart;

// Fixture for the start-up tests. Each test gets its own temporary folder that holds the settings,
// and every message box is recorded in boxes instead of being shown.
class HlminiAppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Test mode points the standard locations at test folders, so the user's own files stay
        // untouched.
        QStandardPaths::setTestModeEnabled(true);
        // Native user-scope settings go to the temporary folder. The app's own QSettings and
        // settings() below both end up there.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath(QStringLiteral("config")));
    }

    // Builds a new QSettings on each call, under the path set in SetUp.
    QSettings settings() const { return QSettings(QStringLiteral("Horalux Dere"), QStringLiteral("HLmini")); }

    QString writeFile(const QString& name, const QByteArray& content)
    {
        const QString path = dir.filePath(name);
        // EXPECT rather than ASSERT, because gtest's ASSERT can only be used in a function that
        // returns void.
        EXPECT_TRUE(hltest::WriteFile(path, content)) << path.toStdString();
        return path;
    }

    QTemporaryDir dir;
    // Built with QMessageBox::No. In QuittingStopsTheWorker the save question is shown and close()
    // still returns true.
    MessageRecorder boxes{QMessageBox::No};
    // Declared after boxes, so it binds to a member that has already been constructed.
    const std::vector<QString>& shown = boxes.texts;
};

// The setting is numbered from one and the worker's port from zero. A stored 3 gives port 2 and a
// stored 4 gives port 3. No setting, 0, 5 and 100 all give port 0.
TEST_F(HlminiAppTest, PortIsComOneUnlessTheSettingNamesOneToFour)
{
    struct Case {
        QVariant stored; // invalid: no setting at all
        int port;
    };
    const Case cases[] = {{QVariant(), 0}, {0, 0}, {5, 0}, {100, 0}, {3, 2}, {4, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        // Cleared on every pass, so a value from the previous case cannot leak in and the invalid
        // case really has no key.
        settings().clear();
        if (c.stored.isValid())
            settings().setValue(QStringLiteral("Einstellungen/Com Num"), c.stored);
        CHLminiApp app;
        ASSERT_TRUE(app.initInstance({QStringLiteral("hlmini")}));
        // The worker is asked after initInstance, so the port is already fixed at start-up.
        EXPECT_EQ(app.worker().comPort(), c.port);
        // Reading the setting never writes it.
        EXPECT_EQ(settings().value(QStringLiteral("Einstellungen/Com Num")), c.stored);
    }
}

TEST_F(HlminiAppTest, DeviceFromTheCommandLineIsUsedButNotStored)
{
    settings().clear();
    // Com Num 2 selects index 1, which is why --device is expected in devices[1].
    settings().setValue(QStringLiteral("Einstellungen/Com Num"), 2);
    CHLminiApp app;
    ASSERT_TRUE(app.initInstance({"hlmini", "--device", "/dev/pts/77"}));
    EXPECT_EQ(app.worker().ports().devices[1], "/dev/pts/77");

    // Confirming the port dialog unchanged keeps the stored device.
    app.storePortChoice(1, app.worker().ports());
    // The settings key is numbered from one, so index 1 is written as Device2. It gets /dev/ttyS1
    // and not the device given with --device.
    EXPECT_EQ(settings().value(QStringLiteral("Einstellungen/Device2")).toString(), "/dev/ttyS1");
    EXPECT_EQ(settings().value(QStringLiteral("Einstellungen/Com Num")).toInt(), 2);
    // The running worker keeps the command-line device even after the choice has been stored.
    EXPECT_EQ(app.worker().ports().devices[1], "/dev/pts/77");
}

TEST_F(HlminiAppTest, PortChoiceSurvivesARestart)
{
    settings().clear();
    {
        CHLminiApp app;
        ASSERT_TRUE(app.initInstance({QStringLiteral("hlmini")}));
        hl::PortTable ports = app.worker().ports();
        ports.devices[2] = "/dev/ttyUSB0";
        app.storePortChoice(2, ports); // "COM einstellen" confirmed with 3
        EXPECT_EQ(app.worker().comPort(), 2);
    }
    CHLminiApp again;
    ASSERT_TRUE(again.initInstance({QStringLiteral("hlmini")}));
    // Index 2 is stored as Com Num 3.
    EXPECT_EQ(settings().value(QStringLiteral("Einstellungen/Com Num")).toInt(), 3);
    EXPECT_EQ(again.worker().comPort(), 2);
    EXPECT_EQ(again.worker().ports().devices[2], "/dev/ttyUSB0");
}

TEST_F(HlminiAppTest, StartsWithANewDocumentOrTheFileNamedOnTheCommandLine)
{
    {
        CHLminiApp app;
        ASSERT_TRUE(app.initInstance({"hlmini"}));
        ASSERT_EQ(app.mainFrame()->documents().size(), 1);
        // A new document takes the title HLmini1, and the window title adds it after "HLmini SetUp
        // - ".
        EXPECT_EQ(app.mainFrame()->activeDocument()->title(), "HLmini1");
        EXPECT_EQ(app.mainFrame()->windowTitle(), "HLmini SetUp - HLmini1");
    }
    // 562 bytes is accepted, while 561 bytes is refused in the next test.
    QByteArray bytes(562, '\0');
    bytes[0] = 0x08;
    bytes[16] = 42;
    const QString path = writeFile(QStringLiteral("terminal.hlm"), bytes);
    CHLminiApp app;
    ASSERT_TRUE(app.initInstance({"hlmini", path}));
    ASSERT_EQ(app.mainFrame()->documents().size(), 1);
    auto* doc = static_cast<CHLminiDoc*>(app.mainFrame()->activeDocument());
    EXPECT_EQ(doc->title(), "terminal.hlm");
    // The byte at offset 16 comes back as the image's ident, 42.
    EXPECT_EQ(doc->image().ident(), 42);
    // A document that was just opened counts as unmodified.
    EXPECT_FALSE(doc->isModified());
}

TEST_F(HlminiAppTest, AShortFileIsRefusedWithNothingElseChanged)
{
    CHLminiApp app;
    ASSERT_TRUE(app.initInstance({"hlmini"}));
    // One byte short of the 562 accepted above.
    const QString path = writeFile(QStringLiteral("short.hlm"), QByteArray(561, '\x01'));
    EXPECT_EQ(app.mainFrame()->openDocument(path), nullptr);
    EXPECT_EQ(shown, std::vector<QString>{"Unerwartetes Dateiformat."});
    // The refused file leaves the existing document active and adds nothing to the recent files.
    ASSERT_EQ(app.mainFrame()->documents().size(), 1);
    EXPECT_EQ(app.mainFrame()->activeDocument()->title(), "HLmini1");
    EXPECT_TRUE(app.mainFrame()->recentFiles().files().isEmpty());
}

// --help answers in German on standard output; a wrong command line says why and shows the
// usage on standard error. Neither opens a window.
TEST_F(HlminiAppTest, HelpAndWrongCommandLinesShowTheUsage)
{
    // The usage names hlmini even though the program is started with a full path.
    const Captured help = hltest::StartCapturing<CHLminiApp>({"/usr/bin/hlmini", "--help"}, dir.filePath("help.txt"));
    // goesOn is false: start-up ends here and no window is opened.
    EXPECT_FALSE(help.goesOn);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.stdoutText.startsWith("Aufruf: hlmini [--device GERÄT] [DATEI]\n")) << help.stdoutText.toStdString();
    EXPECT_TRUE(help.stdoutText.contains("--print-pdf AUSGABE.pdf DATEI"));
    EXPECT_TRUE(help.stderrText.isEmpty()) << help.stderrText.toStdString();

    const Captured wrong = hltest::StartCapturing<CHLminiApp>({"hlmini", "--bogus"}, dir.filePath("wrong.txt"));
    EXPECT_FALSE(wrong.goesOn);
    // A wrong command line ends with status 2, while --help ends with 0.
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_TRUE(wrong.stderrText.startsWith("hlmini: Unbekannte Option --bogus.\n\nAufruf: hlmini"))
        << wrong.stderrText.toStdString();
    EXPECT_TRUE(wrong.stdoutText.isEmpty());
    // The error is reported only on standard error; no box is raised.
    EXPECT_TRUE(shown.empty()) << "a box for a command-line error";
}

TEST_F(HlminiAppTest, PrintPdfRendersTheDocumentAndEnds)
{
    docview::SetMessageHook({}); // headless: the program's own stderr messages
    // 600 bytes is above the 562-byte minimum, so the file is accepted.
    const QString hlm = writeFile(QStringLiteral("ok.hlm"), QByteArray(600, '\0'));
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    const Captured ok = hltest::StartCapturing<CHLminiApp>({"hlmini", "--print-pdf", pdf, hlm}, dir.filePath("err1.txt"));
    EXPECT_FALSE(ok.goesOn);
    EXPECT_EQ(ok.exitCode, 0);
    QFile out(pdf);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    const QByteArray content = out.readAll();
    EXPECT_TRUE(content.startsWith("%PDF-"));
    // The page tree counts a single page.
    EXPECT_TRUE(content.contains("/Count 1")) << "exactly one page";
    EXPECT_TRUE(ok.stderrText.isEmpty()) << ok.stderrText.toStdString();

    // A refused file: a message on standard error, failure status, the old PDF untouched.
    const QString bad = writeFile(QStringLiteral("bad.hlm"), QByteArray(100, '\0'));
    // The same output path is used again, so the check below can tell that the first PDF was kept.
    const Captured refused = hltest::StartCapturing<CHLminiApp>({"hlmini", "--print-pdf", pdf, bad}, dir.filePath("err2.txt"));
    EXPECT_FALSE(refused.goesOn);
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_TRUE(refused.stderrText.contains("Unerwartetes Dateiformat.")) << refused.stderrText.toStdString();
    QFile again(pdf);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), content);
}

TEST_F(HlminiAppTest, MenusWithAndWithoutADocument)
{
    CHLminiApp app;
    ASSERT_TRUE(app.initInstance({"hlmini"}));
    docview::MainFrame* frame = app.mainFrame();
    // With a document open, the menu bar shows all seven menus.
    EXPECT_EQ(hltest::MenuLines(frame->menuBar()),
              (QStringList{
                  "&Datei: &Neu\tStrg+N | Ö&ffnen...\tStrg+O | &Schließen | S&peichern\tStrg+S | Speichern "
                  "&unter... | - | &Drucken...\tStrg+P | Sei&tenansicht | Drucker&einrichtung... | - | Letzte "
                  "Datei | - | &Beenden",
                  "&Bearbeiten: - | SetUp editieren",
                  "&Ansicht: &Symbolleiste | S&tatusleiste",
                  "&Fenster: Neues &Fenster | Über&lappend | &Nebeneinander | &Symbole anordnen",
                  "Datentransfer: SetUp lesen | SetUp schreiben | Uhr lesen | Uhr stellen | Daten löschen",
                  "Schnittstelle: COM einstellen",
                  "&?: Inf&o über HLmini...",
              }));
    // The same command id is checked again after the document is closed.
    EXPECT_TRUE(frame->isCommandEnabled(32778));

    // Closing the only document switches to the shorter menu bar: Datei without its document
    // commands, Ansicht, Schnittstelle and ?.
    frame->closeDocument(frame->activeDocument());
    EXPECT_EQ(hltest::MenuLines(frame->menuBar()),
              (QStringList{
                  "&Datei: &Neu\tStrg+N | Ö&ffnen...\tStrg+O | - | Drucker&einrichtung... | - | Letzte Datei | - | "
                  "&Beenden",
                  "&Ansicht: &Symbolleiste | S&tatusleiste",
                  "Schnittstelle: COM einstellen",
                  "&?: Inf&o über HLmini...",
              }));
    // The port command belongs to the setup window.
    EXPECT_FALSE(frame->isCommandEnabled(32778));
}

TEST_F(HlminiAppTest, QuittingStopsTheWorker)
{
    CHLminiApp app;
    ASSERT_TRUE(app.initInstance({"hlmini"}));
    // Setting the modified flag makes close() ask whether to save.
    app.mainFrame()->activeDocument()->setModifiedFlag(true);
    // Because the recorded answer is No, the close goes ahead without saving.
    EXPECT_TRUE(app.mainFrame()->close());
    EXPECT_EQ(shown, std::vector<QString>{"Änderungen in HLmini1 speichern?"});
    // A stopped worker takes no job.
    auto area = std::make_shared<hl::TransferArea>(4);
    // request() returns nullptr instead of starting the job.
    EXPECT_EQ(app.worker().request(hl::JOB_READ_CLOCK, area, app.mainFrame()), nullptr);
}

TEST_F(HlminiAppTest, SlowLineIsNotedInTheStatusBarNotInABox)
{
    CHLminiApp app;
    ASSERT_TRUE(app.initInstance({"hlmini"}));
    // The value is in microseconds: 16'000 is reported as 16 ms.
    emit app.worker().slowEcho(16'000);
    // The note pane is found by its object name in the status bar.
    const auto* note = app.mainFrame()->statusBar()->findChild<QLabel*>(QStringLiteral("notePane"));
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->text().startsWith(QStringLiteral("Langsame Schnittstelle: ein Echo braucht 16 ms"))) << note->text().toStdString();
    EXPECT_TRUE(note->toolTip().contains(QStringLiteral("99-horalux-latency.rules")));
    // Answers held back by a network serial server: the cause named, with what to set.
    emit app.worker().slowAnswer(41'000);
    EXPECT_TRUE(note->text().contains(QStringLiteral("hält kurze Antworten 41 ms zurück (Nagle-Algorithmus)")))
        << note->text().toStdString();
    EXPECT_TRUE(note->toolTip().contains(QStringLiteral("tcp(nodelay)")));
    // Neither note raises a message box.
    EXPECT_TRUE(shown.empty());
}

} // namespace
