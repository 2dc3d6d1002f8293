// The readout program's start-up: its own port choice beside the setup program's, the command
// line (open, help), the two menu bars and the toolbar, dropped files, the About box, and
// quitting with the worker stopped.
#include "FifoGuard.h"
#include "FileBytes.h"
#include "MessageRecorder.h"
#include "SimulatedLine.h"
#include "StartUp.h"
#include "docview/CommandIds.h"
#include "docview/MainFrame.h"
#include "link/LinkProfile.h"
#include "link/ProgramWorker.h"
#include "readout/core/CHLminiDDoc.h"
#include "readout/core/ReadoutTransactions.h"
#include "readout/ui/CHLminiDApp.h"
#include "readout/ui/CHLminiDView.h"
#include "readout/ui/CInfoDlg.h"
#include "readout/ui/CMainFrame.h"

#include <QApplication>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace hlminid;
using namespace records;

namespace {

// Key for the port choice, the same in the readout's and the setup program's settings; its value
// counts from 1, so a stored 2 is port index 1 and index 3 is stored as 4.
const QString kComNum = QStringLiteral("Einstellungen/Com Num");

// Each test gets a fresh temporary folder that holds all settings, and every message box is
// answered No and its text recorded instead of being shown.
class HlminidAppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Test mode sends the standard locations to test folders, so the user's real files are
        // neither read nor touched.
        QStandardPaths::setTestModeEnabled(true);
        // Points native user-scope settings into the temporary folder. `dir` is a member built
        // before SetUp runs, so its path already exists here.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath(QStringLiteral("config")));
        // Both programs' settings start empty in every test, whatever an earlier test wrote.
        readoutSettings().clear();
        setupSettings().clear();
    }

    // Each call builds a new QSettings over the readout program's store (application "HLminiD"),
    // so every read sees what earlier calls wrote.
    static QSettings readoutSettings() { return QSettings(QStringLiteral("Horalux Dere"), QStringLiteral("HLminiD")); }
    // The setup program's store differs only by its application name, "HLmini".
    static QSettings setupSettings() { return QSettings(QStringLiteral("Horalux Dere"), QStringLiteral("HLmini")); }

    // Writes into the temporary folder. A failed write is reported as a non-fatal failure naming
    // the path, and the path is returned all the same.
    QString writeFile(const QString& name, const QByteArray& content)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(hltest::WriteFile(path, content)) << path.toStdString();
        return path;
    }

    // A readout in event recording whose stored event table is not what decoding its log
    // would give: one key event of F2 stored, an empty log.
    QString storedReadout(const QString& name)
    {
        DataImage image;
        image[0] = 0x08;
        // One stored event, so the document's contents come from the table below and not from the
        // log.
        image[DataImage::kEventCount] = 1;
        // The first table entry's key, which the comment above calls F2.
        image[DataImage::kEventTable] = 2;
        image[DataImage::kEventTable + 5] = 90;
        // Exactly kSize bytes. A file one byte shorter is refused, as
        // RefusedFilesLeaveTheOpenDocumentAsItWas shows.
        return writeFile(name, QByteArray(reinterpret_cast<const char*>(image.data()), DataImage::kSize));
    }

    QTemporaryDir dir;
    // Answering No lets quitting a modified document go on without saving.
    MessageRecorder boxes{QMessageBox::No};
    // A reference into the recorder, so tests read the texts of every box shown so far; clear
    // `boxes` to start counting anew.
    const std::vector<QString>& shown = boxes.texts;
};

// The setup program set to COM3 never moves the readout program off its own choice.
TEST_F(HlminidAppTest, PortIsComOneUnlessItsOwnSettingNamesOneToFour)
{
    struct Case {
        QVariant stored; // invalid: no setting at all
        int port;
    };
    // Unset, 0, 5, 100 and a word all give index 0 (COM1). Only 1 to 4 count, for example 2 gives
    // 1 and 4 gives 3, while the setup program's 3 never shows through.
    const Case cases[] = {{QVariant(), 0}, {0, 0}, {5, 0}, {100, 0}, {QStringLiteral("zwei"), 0}, {2, 1}, {4, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        // The cases share one store, so an earlier case's value would otherwise remain.
        readoutSettings().clear();
        setupSettings().setValue(kComNum, 3);
        if (c.stored.isValid())
            readoutSettings().setValue(kComNum, c.stored);
        // A fresh application per case, so the port is read from the settings again.
        CHLminiDApp app;
        ASSERT_TRUE(app.initInstance({QStringLiteral("hlminid")}));
        EXPECT_EQ(app.worker().comPort(), c.port);
        // Reading the setting never writes it.
        EXPECT_EQ(readoutSettings().value(kComNum), c.stored);
    }
}

TEST_F(HlminidAppTest, APortChosenInOneProgramNeverChangesTheOthers)
{
    {
        // Scoped, so this application is gone before the stored values are checked below.
        CHLminiDApp app;
        ASSERT_TRUE(app.initInstance({QStringLiteral("hlminid")}));
        hl::PortTable ports = app.worker().ports();
        ports.devices[3] = "/dev/ttyUSB0";
        // Index 3 is written as Com Num 4 together with Device4, into the readout's store only.
        app.storePortChoice(3, ports); // "COM einstellen" confirmed with 4
        EXPECT_EQ(app.worker().comPort(), 3);
    }
    EXPECT_EQ(readoutSettings().value(kComNum).toInt(), 4);
    // Neither the port nor the device reaches the setup program's store.
    EXPECT_FALSE(setupSettings().contains(kComNum));
    EXPECT_FALSE(setupSettings().contains(QStringLiteral("Einstellungen/Device4")));

    // The setup program's "COM einstellen" with 2 and another device.
    hl::ProgramWorker setup(hl::PortChoice::SetupGroup(), hl::LinkProfile::Setup(), {});
    // The setup program's worker stores index 1 with its own device, in its own group.
    hl::PortTable setupPorts;
    setupPorts.devices[1] = "/dev/ttyACM0";
    setup.storePortChoice(1, setupPorts);

    // A second start reads only the readout's store: index 3 with its device stays, and devices[1]
    // keeps its default instead of the setup program's device.
    CHLminiDApp again;
    ASSERT_TRUE(again.initInstance({QStringLiteral("hlminid")}));
    EXPECT_EQ(again.worker().comPort(), 3);
    EXPECT_EQ(again.worker().ports().devices[3], "/dev/ttyUSB0");
    EXPECT_EQ(again.worker().ports().devices[1], "/dev/ttyS1");
    EXPECT_EQ(readoutSettings().value(kComNum).toInt(), 4);
}

TEST_F(HlminidAppTest, DeviceFromTheCommandLineIsUsedButNotStored)
{
    // Com Num 2 selects index 1, the entry whose device --device replaces.
    readoutSettings().setValue(kComNum, 2);
    CHLminiDApp app;
    ASSERT_TRUE(app.initInstance({"hlminid", "--device", "/dev/pts/77"}));
    EXPECT_EQ(app.worker().comPort(), 1);
    EXPECT_EQ(app.worker().ports().devices[1], "/dev/pts/77");

    // Storing writes the default device "/dev/ttyS1" for Device2, not the one from the command
    // line, while the running worker keeps "/dev/pts/77".
    app.storePortChoice(1, app.worker().ports());
    EXPECT_EQ(readoutSettings().value(QStringLiteral("Einstellungen/Device2")).toString(), "/dev/ttyS1");
    EXPECT_EQ(app.worker().ports().devices[1], "/dev/pts/77");
    EXPECT_FALSE(setupSettings().contains(kComNum));
}

TEST_F(HlminidAppTest, StartsWithANewDocument)
{
    CHLminiDApp app;
    ASSERT_TRUE(app.initInstance({"hlminid"}));
    ASSERT_EQ(app.mainFrame()->documents().size(), 1);
    // The active document of a readout frame is a CHLminiDDoc, which makes the static_cast valid
    // here.
    auto* doc = static_cast<CHLminiDDoc*>(app.mainFrame()->activeDocument());
    EXPECT_EQ(doc->title(), "HLmini1");
    EXPECT_EQ(app.mainFrame()->windowTitle(), "Horalux Dere Daten auslesen - HLmini1");
    // A new document's image is kSize zero bytes.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(doc->image().data()), DataImage::kSize),
              QByteArray(DataImage::kSize, '\0'));
    EXPECT_FALSE(doc->isModified());
    EXPECT_NE(dynamic_cast<CHLminiDView*>(app.mainFrame()->activeView()), nullptr);
}

// A file named on the command line opens as stored: its event table is not decoded again.
TEST_F(HlminidAppTest, AFileOnTheCommandLineOpensAsStored)
{
    const QString path = storedReadout(QStringLiteral("woche.hld"));
    CHLminiDApp app;
    ASSERT_TRUE(app.initInstance({"hlminid", path}));
    ASSERT_EQ(app.mainFrame()->documents().size(), 1);
    auto* doc = static_cast<CHLminiDDoc*>(app.mainFrame()->activeDocument());
    EXPECT_EQ(doc->title(), "woche.hld");
    // The bytes in memory equal the file's bytes exactly.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(doc->image().data()), DataImage::kSize),
              hltest::ReadFile(path));
    // The count comes from the stored table, not from decoding the empty log.
    EXPECT_EQ(doc->image().eventCount(), 1);
    EXPECT_FALSE(doc->isModified());
    // Opening adds the path to the recent list, which is stored in the readout's settings as
    // File1.
    EXPECT_EQ(app.mainFrame()->recentFiles().files(), QStringList{path});
    EXPECT_EQ(readoutSettings().value(QStringLiteral("Recent File List/File1")).toString(), path);
    // The setup program's store gets no keys at all.
    EXPECT_TRUE(setupSettings().allKeys().isEmpty());
}

TEST_F(HlminidAppTest, RefusedFilesLeaveTheOpenDocumentAsItWas)
{
    struct Case {
        const char* name;
        QByteArray content;
    };
    // One byte short, empty, and a file of the setup program's size: each is refused with the same
    // message.
    const Case cases[] = {
        {"short.hld", QByteArray(DataImage::kSize - 1, '\x01')},
        {"empty.hld", QByteArray()},
        {"setup.hlm", QByteArray(562, '\0')}, // the setup program's file
    };
    CHLminiDApp app;
    ASSERT_TRUE(app.initInstance({"hlminid"}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared per case, so each case must show exactly one box.
        boxes.clear();
        const QString path = writeFile(QString::fromLatin1(c.name), c.content);
        // A refused file gives no document, and the new document stays the active one.
        EXPECT_EQ(app.mainFrame()->openDocument(path), nullptr);
        EXPECT_EQ(shown, std::vector<QString>{"Unerwartetes Dateiformat."});
        ASSERT_EQ(app.mainFrame()->documents().size(), 1);
        EXPECT_EQ(app.mainFrame()->activeDocument()->title(), "HLmini1");
        // A refused file is never added to the recent list.
        EXPECT_TRUE(app.mainFrame()->recentFiles().files().isEmpty());
    }
}

// A named pipe or a device in place of a readout is refused at once, with a message, and the
// open document stays.
TEST_F(HlminidAppTest, APipeOrADeviceIsRefusedWithoutWaiting)
{
    const QString pipe = dir.filePath(QStringLiteral("pipe.hld"));
    // mkfifo returns 0 on success; 0600 gives read and write to the owner only.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    CHLminiDApp app;
    ASSERT_TRUE(app.initInstance({"hlminid"}));
    // The named pipe and a character device are tried in turn.
    for (const QString& path : {pipe, QStringLiteral("/dev/zero")}) {
        SCOPED_TRACE(path.toStdString());
        boxes.clear();
        const hltest::FifoGuard guard(pipe.toStdString(), 5);
        EXPECT_EQ(app.mainFrame()->openDocument(path), nullptr);
        // needed() being true means the open sat waiting for the pipe's other end, which fails the
        // test.
        EXPECT_FALSE(guard.needed()) << "waited for a writer";
        EXPECT_EQ(shown, std::vector<QString>{
                             QStringLiteral("Die Datei %1 kann nicht geöffnet werden: sie ist keine gewöhnliche Datei.").arg(path)});
        ASSERT_EQ(app.mainFrame()->documents().size(), 1);
        EXPECT_EQ(app.mainFrame()->activeDocument()->title(), "HLmini1");
    }
}

// A deletion done is noted in the status bar, not in a box. The program's worker runs its two
// jobs (the state read, then the deletion) on a line to a terminal in this process, so the
// outcome depends on no read time-out of a busy machine's serial port.
TEST_F(HlminidAppTest, DeletingIsNotedInTheStatusBar)
{
    const auto terminal = hltest::MakeSimulatedTerminal();
    CHLminiDApp app;
    ASSERT_TRUE(app.initInstance({"hlminid"}));
    // Set before the command runs, so both jobs use the line to the simulated terminal.
    app.worker().setLineOpener(hltest::SimulatedLineTo(*terminal));
    // Runs once the event loop turns inside the modal dialog that the command opens, and presses
    // its "start" button. With no modal dialog open it does nothing.
    QTimer::singleShot(0, [] {
        if (auto* dialog = QApplication::activeModalWidget())
            dialog->findChild<QPushButton*>(QStringLiteral("start"))->click();
    });
    // The note is checked as soon as the command returns, so the worker's two jobs must have
    // finished by then.
    ASSERT_TRUE(app.mainFrame()->runCommand(CHLminiDView::ID_DATEN_LOESCHEN));
    const auto* note = app.mainFrame()->statusBar()->findChild<QLabel*>(QStringLiteral("notePane"));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text(), CHLminiDView::DeletedText());
    EXPECT_TRUE(shown.empty());
}

TEST_F(HlminidAppTest, AFileThatCannotBeOpenedAtTheStartEndsTheProgram)
{
    const QString path = writeFile(QStringLiteral("short.hld"), QByteArray(100, '\0'));
    CHLminiDApp app;
    // A start-up file that cannot be opened makes initInstance fail with exit code 1, after the
    // format box has been shown.
    EXPECT_FALSE(app.initInstance({"hlminid", path}));
    EXPECT_EQ(app.exitCode(), 1);
    EXPECT_EQ(shown, std::vector<QString>{"Unerwartetes Dateiformat."});
}

// --help answers in German on standard output; a wrong command line says why and shows the
// usage on standard error. Neither opens a window.
TEST_F(HlminidAppTest, HelpAndWrongCommandLinesShowTheUsage)
{
    // StartCapturing runs the start-up with this argument list and captures standard output and
    // standard error through the named file.
    const hltest::CapturedStart help =
        hltest::StartCapturing<CHLminiDApp>({"/usr/bin/hlminid", "--help"}, dir.filePath("help.txt"));
    // goesOn false: start-up stops without a window.
    EXPECT_FALSE(help.goesOn);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.stdoutText.startsWith("Aufruf: hlminid [--device GERÄT] [DATEI]\n")) << help.stdoutText.toStdString();
    EXPECT_TRUE(help.stdoutText.contains("hlminid --print-pdf AUSGABE.pdf DATEI"));
    EXPECT_TRUE(help.stdoutText.contains("\n  --summary          mit /p, /pt oder --print-pdf")) << help.stdoutText.toStdString();
    EXPECT_TRUE(help.stderrText.isEmpty()) << help.stderrText.toStdString();

    const hltest::CapturedStart wrong =
        hltest::StartCapturing<CHLminiDApp>({"hlminid", "/p"}, dir.filePath("wrong.txt"));
    EXPECT_FALSE(wrong.goesOn);
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_TRUE(wrong.stderrText.startsWith("hlminid: ")) << wrong.stderrText.toStdString();
    EXPECT_TRUE(wrong.stderrText.contains("Aufruf: hlminid")) << wrong.stderrText.toStdString();
    EXPECT_TRUE(shown.empty()) << "a box for a command-line error";
}

TEST_F(HlminidAppTest, MenusWithAndWithoutADocumentAndTheToolbar)
{
    CHLminiDApp app;
    ASSERT_TRUE(app.initInstance({"hlminid"}));
    docview::MainFrame* frame = app.mainFrame();
    // Each menu's line is its title, then its entries joined by " | ", with "-" for a separator
    // and a tab before a shortcut.
    EXPECT_EQ(hltest::MenuLines(frame->menuBar()),
              (QStringList{
                  "&Datei: &Neu\tStrg+N | Ö&ffnen...\tStrg+O | &Archiv öffnen… | &Schließen | S&peichern\tStrg+S | Speichern "
                  "&unter... | - | &Drucken...\tStrg+P | Sei&tenansicht | Drucker&einrichtung... | - | Letzte "
                  "Datei | - | &Beenden",
                  "&Ansicht: &Symbolleiste | S&tatusleiste",
                  "&Fenster: Neues &Fenster | Über&lappend | &Nebeneinander | &Symbole anordnen",
                  "Daten&transfer: Daten &lesen | Daten lö&schen",
                  "&Schnittstelle: &COM einstellen",
                  "&Export: ASCII-&Export Excel",
                  "Aus&wertung: &Arbeitszeit auswerten",
                  "A&rchiv: &Jetzt einsammeln | S&tundenzettel… | &Sollzeit… | &Monat abschließen… | Arbeitszeit&nachweis § 16… | An &Lohnabrechnung übergeben… | A&ktualisieren\tF5",
                  "&?: Inf&o über HLminiD...",
              }));
    // With a readout document open, the transfer, port, export and evaluation commands can be
    // used.
    for (const int id : {int(CHLminiDView::ID_DATEN_LESEN), int(CHLminiDView::ID_DATEN_LOESCHEN),
                         int(CHLminiDView::ID_COM_EINSTELLEN), int(CHLminiDView::ID_ASCII_EXPORT),
                         int(CMainFrame::ID_AUSWERTUNG)}) {
        EXPECT_TRUE(frame->isCommandEnabled(id)) << id;
    }

    QStringList buttons;
    // Separators appear as "-", every other button by its tooltip.
    for (QAction* a : frame->toolBar()->actions())
        buttons << (a->isSeparator() ? QStringLiteral("-") : a->toolTip());
    EXPECT_EQ(buttons, (QStringList{"Neu", "Öffnen", "Speichern", "-", "Drucken", "Info"}));
    // No clipboard commands anywhere, so their keys do nothing.
    EXPECT_FALSE(frame->isCommandEnabled(docview::ID_EDIT_COPY));

    // Closing the only document leaves no document open: the window, transfer, export, evaluation
    // and archive menus go, as do closing, saving and printing.
    frame->closeDocument(frame->activeDocument());
    EXPECT_EQ(hltest::MenuLines(frame->menuBar()),
              (QStringList{
                  "&Datei: &Neu\tStrg+N | Ö&ffnen...\tStrg+O | &Archiv öffnen… | - | Drucker&einrichtung... | - | "
                  "Letzte Datei | - | "
                  "&Beenden",
                  "&Ansicht: &Symbolleiste | S&tatusleiste",
                  "&Schnittstelle: &COM einstellen",
                  "&?: Inf&o über HLminiD...",
              }));
    // The port is chosen without a readout window too (none open, an archive window).
    EXPECT_TRUE(frame->isCommandEnabled(CHLminiDView::ID_COM_EINSTELLEN));
    // With no document the title is the program's name alone.
    EXPECT_EQ(frame->windowTitle(), "Horalux Dere Daten auslesen");
}

TEST_F(HlminidAppTest, CommandsShowTheirPromptsInTheStatusBar)
{
    CHLminiDApp app;
    ASSERT_TRUE(app.initInstance({"hlminid"}));
    struct Case {
        int id;
        QString status;
    };
    const Case cases[] = {
        {CHLminiDView::ID_DATEN_LESEN, "Daten aus dem Horalux Dere lesen"},
        {CHLminiDView::ID_DATEN_LOESCHEN, "Daten im Horalux Dere löschen. Vorbereitung für neue Datenerfassung"},
        {CHLminiDView::ID_COM_EINSTELLEN, "Serielle Schnittstelle COM1 ... COM4 auswählen"},
        {CHLminiDView::ID_ASCII_EXPORT, "Daten im ASCII-Format für Weiterverarbeitung mit Excel exportieren"},
        {docview::ID_APP_ABOUT, "Zeigt Programminformationen und Versionsnummer an."},
    };
    // Each command's action carries the status tip shown while it is pointed at.
    for (const Case& c : cases)
        EXPECT_EQ(app.mainFrame()->action(c.id)->statusTip(), c.status) << c.id;
}

TEST_F(HlminidAppTest, ADroppedReadoutFileOpens)
{
    const QString path = storedReadout(QStringLiteral("gezogen.hld"));
    CHLminiDApp app;
    ASSERT_TRUE(app.initInstance({"hlminid"}));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    // As a drag arrives: entering picks the window as the target that takes the drop.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // The drag-enter event must be accepted here, or the drop that follows has no target.
    QApplication::sendEvent(app.mainFrame(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(app.mainFrame(), &drop);
    // The dropped file opens beside the new document and becomes the active one.
    ASSERT_EQ(app.mainFrame()->documents().size(), 2);
    EXPECT_EQ(app.mainFrame()->activeDocument()->title(), "gezogen.hld");
}

TEST_F(HlminidAppTest, AboutBoxNamesTheReadoutProgram)
{
    // The About box is built on its own, without an application instance.
    CInfoDlg dlg;
    EXPECT_EQ(dlg.windowTitle(), "Info über Horalux Dere Daten lesen");
    const auto* text = dlg.findChild<QLabel*>(QStringLiteral("text"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "Horalux Dere Version 1.4");
    EXPECT_FALSE(CHLminiDApp::ProgramIcon().isNull());
}

TEST_F(HlminidAppTest, QuittingAsksForTheModifiedDocumentAndStopsTheWorker)
{
    CHLminiDApp app;
    ASSERT_TRUE(app.initInstance({"hlminid"}));
    // Marked modified, so closing asks whether to save.
    app.mainFrame()->activeDocument()->setModifiedFlag(true);
    // The recorder answers No, so nothing is saved and the window closes.
    EXPECT_TRUE(app.mainFrame()->close());
    EXPECT_EQ(shown, std::vector<QString>{"Änderungen in HLmini1 speichern?"});
    // A stopped worker takes no job.
    auto area = std::make_shared<hl::TransferArea>(DataImage::kSize);
    // After the close the worker has been stopped, so a read request gives no job back.
    EXPECT_EQ(app.worker().request(hl::JOB_READ_DATA, area, app.mainFrame()), nullptr);
}

TEST_F(HlminidAppTest, SlowLineIsNotedInTheStatusBarNotInABox)
{
    CHLminiDApp app;
    ASSERT_TRUE(app.initInstance({"hlminid"}));
    // The value is in microseconds: 16'000 is shown as 16 ms.
    emit app.worker().slowEcho(16'000);
    const auto* note = app.mainFrame()->statusBar()->findChild<QLabel*>(QStringLiteral("notePane"));
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->text().startsWith(QStringLiteral("Langsame Schnittstelle: ein Echo braucht 16 ms")))
        << note->text().toStdString();
    // The tooltip names the rules file.
    EXPECT_TRUE(note->toolTip().contains(QStringLiteral("99-horalux-latency.rules")));
    // A slow line shows only the note, no box.
    EXPECT_TRUE(shown.empty());
}

} // namespace
