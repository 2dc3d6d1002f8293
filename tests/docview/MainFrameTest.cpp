// The document/view layer with a small document type: naming, opening, saving, closing with
// the save prompt, the recent-file list, command routing and the command line.
#include "FileBytes.h"
#include "MessageRecorder.h"
#include "docview/ChildFrame.h"
#include "docview/CommandIds.h"
#include "docview/CommandLineInfo.h"
#include "docview/DocTemplate.h"
#include "docview/Dialog.h"
#include "docview/FileDialog.h"
#include "docview/FocusKeeper.h"
#include "docview/Document.h"
#include "docview/MainFrame.h"
#include "docview/MessageBox.h"
#include "docview/ScrollView.h"
#include "docview/StandardCommands.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace docview;

namespace {

// A document whose file is one line that must start with "NOTE:".
class NoteDoc : public Document {
public:
    // The whole file content, prefix included; saveFile writes it back unchanged, so a loaded note
    // is saved byte for byte.
    QByteArray text;
    // A new document already carries the prefix, so saving it untitled gives a file that loadFile
    // accepts; the save test reads back exactly "NOTE:".
    bool onNewDocument() override
    {
        text = "NOTE:";
        return true;
    }
    // Fails with a message in error, and leaves text untouched, when the file can't be opened or
    // doesn't start with the prefix; error is written without a null check, so callers must pass
    // one.
    bool loadFile(const QString& path, QString* error) override
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("Die Datei kann nicht geöffnet werden.");
            return false;
        }
        const QByteArray content = file.readAll();
        if (!content.startsWith("NOTE:")) {
            *error = QStringLiteral("Unerwartetes Dateiformat.");
            return false;
        }
        text = content;
        return true;
    }
    // Only a failure to open for writing is reported, with the message put in error.
    bool saveFile(const QString& path, QString* error) override
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            *error = QStringLiteral("Schreibfehler");
            return false;
        }
        file.write(text);
        return true;
    }
};

// A view whose scroll area is a fixed 200 by 50, unless a template's factory changes it as the
// tall template does.
class NoteView : public ScrollView {
public:
    explicit NoteView(Document* doc) : ScrollView(doc) { setScrollSize(QSize(200, 50)); }
    void draw(QPainter& painter) override
    {
        // The baseline is placed one ascent down so the first line isn't cut off at the top edge.
        painter.drawText(QPoint(0, painter.fontMetrics().ascent()), QString::fromLatin1(note()->text));
    }
    // The static_cast holds because every template here pairs NoteView with a NoteDoc factory.
    NoteDoc* note() const { return static_cast<NoteDoc*>(document()); }
};

// A command of the test's own, outside the standard list, used to check routing to the active
// view.
constexpr int ID_EDIT_NOTE = 40000;

// The second string of a command is its status prompt and tooltip split at the newline, as the
// save action's statusTip and toolTip show. ID_FILE_MRU_FIRST is the slot the recent files fill.
FrameDefinition testDefinition()
{
    FrameDefinition definition;
    definition.title = QStringLiteral("Notiz");
    definition.commands = StandardCommands();
    definition.commands.push_back({ID_EDIT_NOTE, QStringLiteral("Notiz ändern"), QStringLiteral("Ändert die Notiz\nÄndern")});
    // Shown while no document window is open; the other set replaces it once one is.
    definition.noDocumentMenus = {{QStringLiteral("&Datei"),
                             {ID_FILE_NEW, ID_FILE_OPEN, ID_SEPARATOR, ID_FILE_MRU_FIRST, ID_SEPARATOR, ID_APP_EXIT}}};
    definition.documentMenus = {
        {QStringLiteral("&Datei"),
         {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_CLOSE, ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_SEPARATOR, ID_FILE_MRU_FIRST}},
        {QStringLiteral("&Bearbeiten"), {ID_SEPARATOR, ID_EDIT_NOTE}},
        {QStringLiteral("&Fenster"), {ID_WINDOW_NEW, ID_WINDOW_CASCADE}},
    };
    // ID_EDIT_CUT is on the toolbar but has no handler anywhere, which the routing test relies on
    // to see it disabled.
    definition.toolbar = {ID_FILE_NEW, ID_FILE_SAVE, ID_SEPARATOR, ID_EDIT_CUT};
    definition.accelerators = StandardAccelerators();
    return definition;
}

// Returns the top-level menu texts with their '&' mnemonics as given in the tables.
QStringList menuTitles(QMenuBar* bar)
{
    QStringList titles;
    for (QAction* a : bar->actions())
        titles << a->text();
    return titles;
}

// Each test gets its own settings file inside dir, so recent files, the last folder and the window
// geometry carry over between makeFrame calls within a test but never into another test. File
// dialogs are replaced by a hook that records each request and returns chosenFile, and message
// boxes are answered by the recorder with answer.
class MainFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Test mode keeps the standard locations out of the user's real folders.
        QStandardPaths::setTestModeEnabled(true);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath(QStringLiteral("config")));
        QCoreApplication::setOrganizationName(QStringLiteral("Horalux Dere"));
        QCoreApplication::setApplicationName(QStringLiteral("DocviewTest"));
        // The prefix tells open and save requests apart within the one suggestions list.
        SetFileDialogHook([this](const FileDialogRequest& request) {
            const bool save = request.mode == FileDialogRequest::Mode::Save;
            suggestions << (save ? QStringLiteral("save:") : QStringLiteral("open:")) + request.suggestion;
            requests.push_back(request);
            return chosenFile;
        });
        makeFrame();
    }
    // The hook captures this, so it is removed once the frame is gone and no later code can call
    // into a destroyed fixture.
    void TearDown() override
    {
        frame.reset();
        SetFileDialogHook({});
    }
    // Stands for a restart: the old frame is destroyed before the template is replaced, since the
    // new frame is built from it, and the new frame starts from whatever the old one left in the
    // settings.
    void makeFrame()
    {
        frame.reset();
        tmpl = std::make_unique<DocTemplate>(
            QStringLiteral("Notiz"), QStringLiteral("Notizen (*.note)"), QStringLiteral("note"),
            [] { return new NoteDoc; }, [](Document* d) { return new NoteView(d); });
        frame = std::make_unique<MainFrame>(testDefinition(), *tmpl);
        frame->show();
    }
    // Returns the path even when writing failed; the EXPECT records the failure and the test goes
    // on.
    QString writeFile(const QString& name, const QByteArray& content)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(hltest::WriteFile(path, content)) << path.toStdString();
        return path;
    }
    static QByteArray readFile(const QString& path) { return hltest::ReadFile(path); }

    // Declared first, so destroyed last: the frame and its documents go before the temporary
    // directory is removed.
    QTemporaryDir dir;
    std::unique_ptr<DocTemplate> tmpl;
    std::unique_ptr<MainFrame> frame;
    MessageRecorder recorder;
    // References into the recorder, so a test reads its requests and sets its answer directly.
    const std::vector<MessageRequest>& prompts = recorder.requests;
    QMessageBox::StandardButton& answer = recorder.answer;
    QStringList suggestions;
    std::vector<FileDialogRequest> requests;
    // An empty name is a cancelled dialog, as the quitting and file-dialog tests use it.
    QString chosenFile;
};

// Closing Notiz2 doesn't free its number: the next untitled document is Notiz3.
TEST_F(MainFrameTest, UntitledDocumentsCountUpAndNeverRepeatANumber)
{
    Document* first = frame->newDocument();
    Document* second = frame->newDocument();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->title(), "Notiz1");
    EXPECT_EQ(second->title(), "Notiz2");
    EXPECT_FALSE(first->isModified());
    ASSERT_TRUE(frame->closeDocument(second));
    EXPECT_EQ(frame->newDocument()->title(), "Notiz3");
    // The main title is the definition's title, a dash and the active document's title.
    EXPECT_EQ(frame->windowTitle(), "Notiz - Notiz3");
}

// A view taller than the window area gets a document window within the area, whether the
// document came before the main window was shown (as at the start) or after: the rest is
// reached with the view's own scroll bars, not by scrolling the area past a hidden part.
TEST_F(MainFrameTest, DocumentWindowsFitTheWindowArea)
{
    // A view of 3000 pixels height, far taller than any window area, with the 200 width of
    // NoteView.
    DocTemplate tall(QStringLiteral("Lang"), QStringLiteral("Notizen (*.note)"), QStringLiteral("note"),
                     [] { return new NoteDoc; },
                     [](Document* d) {
                         auto* view = new NoteView(d);
                         view->setScrollSize(QSize(200, 3000));
                         return view;
                     });
    // early gets its document while still hidden, late after show, the two orders the test
    // compares.
    MainFrame early(testDefinition(), tall);
    ASSERT_NE(early.newDocument(), nullptr);
    early.show();
    MainFrame late(testDefinition(), tall);
    late.show();
    ASSERT_NE(late.newDocument(), nullptr);
    for (MainFrame* f : {&early, &late}) {
        const QRect window = f->activeFrame()->geometry();
        // The window's geometry, in the area's coordinates, lies within the area's contents, so no
        // part is hidden beyond it.
        EXPECT_TRUE(QRect(QPoint(0, 0), f->mdiArea()->contentsRect().size()).contains(window))
            << window.width() << "x" << window.height();
        EXPECT_GE(window.width(), 200) << "as wide as the view asks";
    }
}

TEST_F(MainFrameTest, MenuBarFollowsWhetherADocumentWindowIsOpen)
{
    // With no document only the no-document menu set is in the bar.
    EXPECT_EQ(menuTitles(frame->menuBar()), QStringList{"&Datei"});
    Document* doc = frame->newDocument();
    EXPECT_EQ(menuTitles(frame->menuBar()), (QStringList{"&Datei", "&Bearbeiten", "&Fenster"}));
    frame->closeDocument(doc);
    EXPECT_EQ(menuTitles(frame->menuBar()), QStringList{"&Datei"});
    // With no document left the title drops the dash and document part.
    EXPECT_EQ(frame->windowTitle(), "Notiz");
}

TEST_F(MainFrameTest, ActionsCarryMenuTextStatusPromptAndTooltip)
{
    QAction* save = frame->action(ID_FILE_SAVE);
    ASSERT_TRUE(save);
    // The menu text carries the mnemonic and, after a tab, the shortcut in German key names.
    EXPECT_EQ(save->text(), "S&peichern\tStrg+S");
    EXPECT_EQ(save->statusTip(), "Speichert das aktive Dokument.");
    EXPECT_EQ(save->toolTip(), "Speichern");
    EXPECT_TRUE(save->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_S)));
}

TEST_F(MainFrameTest, CommandsGoToTheActiveViewFirstAndUnhandledOnesAreDisabled)
{
    // Without a document nothing handles Save, and a command nobody handles is refused by
    // runCommand.
    EXPECT_FALSE(frame->isCommandEnabled(ID_FILE_SAVE)) << "nothing to save without a document";
    EXPECT_FALSE(frame->runCommand(ID_EDIT_NOTE));
    Document* doc = frame->newDocument();
    int edits = 0;
    // The handler is added after the document exists, so updateCommandStates must run before the
    // action shows it as enabled.
    frame->activeView()->addCommand(ID_EDIT_NOTE, [&] { ++edits; });
    frame->updateCommandStates();
    EXPECT_TRUE(frame->action(ID_EDIT_NOTE)->isEnabled());
    EXPECT_TRUE(frame->runCommand(ID_EDIT_NOTE));
    EXPECT_EQ(edits, 1);
    // The clipboard has no handler anywhere: button and keys do nothing.
    EXPECT_FALSE(frame->action(ID_EDIT_CUT)->isEnabled());
    EXPECT_FALSE(frame->runCommand(ID_EDIT_CUT));
    EXPECT_FALSE(frame->runCommand(ID_EDIT_PASTE));
    // The refused commands neither opened a document nor changed the active one.
    EXPECT_EQ(frame->documents().size(), 1);
    EXPECT_EQ(frame->activeDocument(), doc);
}

TEST_F(MainFrameTest, ClosingTheLastWindowOfAModifiedDocumentAsksFirst)
{
    // Yes saves then closes, No closes without saving, Cancel keeps the document, its modified
    // flag and the file on disk.
    struct Case {
        QMessageBox::StandardButton answer;
        bool closed;
        QByteArray fileAfter;
    };
    const Case cases[] = {
        {QMessageBox::Yes, true, "NOTE: changed"},
        {QMessageBox::No, true, "NOTE: old"},
        {QMessageBox::Cancel, false, "NOTE: old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // Each case starts from the same file content, so the cases don't depend on one another.
        const QString path = writeFile(QStringLiteral("a.note"), "NOTE: old");
        auto* doc = static_cast<NoteDoc*>(frame->openDocument(path));
        ASSERT_TRUE(doc);
        doc->text = "NOTE: changed";
        doc->setModifiedFlag(true);
        // Cleared after opening, so only the prompt of the close is counted.
        recorder.clear();
        answer = c.answer;
        frame->activeFrame()->close();
        ASSERT_EQ(prompts.size(), 1u);
        EXPECT_EQ(prompts[0].text, "Änderungen in a.note speichern?");
        EXPECT_EQ(frame->documents().size(), c.closed ? 0 : 1);
        EXPECT_EQ(readFile(path), c.fileAfter);
        // After Cancel the flag is cleared so the clean-up close doesn't ask a second time.
        if (!c.closed) {
            EXPECT_TRUE(doc->isModified());
            doc->setModifiedFlag(false);
            frame->closeDocument(doc);
        }
        // Lets events still pending from the close run before the next case reopens the same path.
        QCoreApplication::processEvents();
    }
}

// Closing one of two windows of a modified document closes no document, so nothing is asked; the
// window left loses its ":1" suffix and shows "Notiz1".
TEST_F(MainFrameTest, OnlyTheLastWindowOfADocumentAsks)
{
    Document* doc = frame->newDocument();
    ChildFrame* second = frame->newWindow(doc);
    EXPECT_EQ(second->windowTitle(), "Notiz1:2");
    doc->setModifiedFlag(true);
    second->close();
    EXPECT_TRUE(prompts.empty());
    EXPECT_EQ(frame->frames(doc).size(), 1);
    EXPECT_EQ(frame->frames(doc).first()->windowTitle(), "Notiz1");
}

// Save on an untitled document acts as Save As: the suggestion is the title plus the template's
// extension, "Notiz1.note", and the chosen name "neu" is saved as "neu.note".
TEST_F(MainFrameTest, SavingAnUntitledDocumentAsksForANameAndAddsTheExtension)
{
    auto* doc = static_cast<NoteDoc*>(frame->newDocument());
    doc->setModifiedFlag(true);
    chosenFile = dir.filePath(QStringLiteral("neu"));
    ASSERT_TRUE(frame->runCommand(ID_FILE_SAVE));
    EXPECT_EQ(suggestions, QStringList{"save:Notiz1.note"});
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].title, "Speichern unter");
    // The dialog gets the template's filter with an all-files filter after it.
    EXPECT_EQ(requests[0].filters, (QStringList{"Notizen (*.note)", "Alle Dateien (*.*)"}));
    EXPECT_EQ(requests[0].defaultSuffix, "note");
    EXPECT_EQ(readFile(dir.filePath(QStringLiteral("neu.note"))), "NOTE:");
    EXPECT_EQ(doc->title(), "neu.note");
    EXPECT_FALSE(doc->isModified());

    // Quitting with a modified document and cancelling the save dialog keeps everything.
    doc->setModifiedFlag(true);
    // Yes asks for a name because the file path was cleared; the empty chosenFile cancels that
    // dialog, so close returns false and the document stays.
    answer = QMessageBox::Yes;
    chosenFile.clear();
    doc->setFilePath(QString());
    EXPECT_FALSE(frame->close());
    EXPECT_EQ(frame->documents().size(), 1);
}

// A file loadFile refuses shows its message in one box, adds no document, stays out of the recent
// files and leaves the active document as it was.
TEST_F(MainFrameTest, ARefusedFileIsReportedAndChangesNothing)
{
    Document* open = frame->newDocument();
    const QString bad = writeFile(QStringLiteral("bad.note"), "short");
    EXPECT_EQ(frame->openDocument(bad), nullptr);
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].text, "Unerwartetes Dateiformat.");
    EXPECT_EQ(frame->documents(), QList<Document*>{open});
    EXPECT_TRUE(frame->recentFiles().files().isEmpty());
    EXPECT_EQ(frame->activeDocument(), open);
}

// "sub" doesn't exist in this test, so the open document is found by the path with ".." folded,
// not through the file system.
TEST_F(MainFrameTest, OpeningAnOpenFileAgainActivatesItsWindow)
{
    const QString path = writeFile(QStringLiteral("x.note"), "NOTE: x");
    Document* first = frame->openDocument(path);
    frame->newDocument();
    EXPECT_EQ(frame->openDocument(dir.filePath(QStringLiteral("sub/../x.note"))), first);
    // No second document is made for the same file; its window is just activated.
    EXPECT_EQ(frame->documents().size(), 2);
    EXPECT_EQ(frame->activeDocument(), first);
}

// Opening f1 to f5 in turn lists f5, f4, f3, f2, the fifth dropping f1; reopening f3 moves it to
// the front: f3, f5, f4, f2, which are paths 2, 4, 3 and 1.
TEST_F(MainFrameTest, RecentFilesKeepFourNewestFirstAndSurviveARestart)
{
    QStringList paths;
    for (int i = 1; i <= 5; ++i)
        paths << writeFile(QStringLiteral("f%1.note").arg(i), "NOTE:");
    for (const QString& path : paths)
        ASSERT_TRUE(frame->closeDocument(frame->openDocument(path)));
    // Opened again: moves to the front instead of being listed twice.
    frame->closeDocument(frame->openDocument(paths[2]));
    const QStringList expected{paths[2], paths[4], paths[3], paths[1]};
    EXPECT_EQ(frame->recentFiles().files(), expected);

    // The new frame reads the list back from the settings.
    makeFrame();
    EXPECT_EQ(frame->recentFiles().files(), expected);
    QMenu* file = frame->menuBar()->actions().first()->menu();
    // Emitted directly so the frame fills the recent-file entries without the menu being popped
    // up.
    emit file->aboutToShow();
    QStringList texts;
    for (QAction* a : file->actions())
        if (a->isVisible() && !a->isSeparator())
            texts << a->text();
    // New, Open, the four files instead of the placeholder "Letzte Datei", Exit.
    ASSERT_EQ(texts.size(), 7);
    // Entries are numbered from 1 with a mnemonic and show the path with the platform's
    // separators.
    EXPECT_EQ(texts[2], "&1 " + QDir::toNativeSeparators(paths[2]));
    EXPECT_EQ(texts[5], "&4 " + QDir::toNativeSeparators(paths[1]));

    // A listed file that has gone leaves the list when chosen.
    QFile::remove(paths[2]);
    recorder.clear();
    EXPECT_TRUE(frame->runCommand(ID_FILE_MRU_FIRST));
    EXPECT_EQ(prompts.size(), 1u);
    EXPECT_EQ(frame->recentFiles().files(), (QStringList{paths[4], paths[3], paths[1]}));
}

// Only the two modified documents ask, in the order they were made; Notiz2 is skipped, and No to
// both lets the main window close.
TEST_F(MainFrameTest, QuittingAsksForEveryModifiedDocument)
{
    Document* a = frame->newDocument();
    frame->newDocument();
    Document* c = frame->newDocument();
    a->setModifiedFlag(true);
    c->setModifiedFlag(true);
    answer = QMessageBox::No;
    EXPECT_TRUE(frame->close());
    ASSERT_EQ(prompts.size(), 2u);
    EXPECT_EQ(prompts[0].text, "Änderungen in Notiz1 speichern?");
    EXPECT_EQ(prompts[1].text, "Änderungen in Notiz3 speichern?");
}

// The desktop's keys for document windows, pressed on the main window.
TEST_F(MainFrameTest, CtrlF6GoesRoundTheWindowsAndCtrlF4ClosesTheActiveOne)
{
    // The key clicks go to the main window, so it must be active before they are sent.
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    Document* first = frame->newDocument();
    Document* second = frame->newDocument();
    Document* third = frame->newDocument();
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    // Notiz3 is active after the last newDocument: Ctrl+F6 wraps to the first, then goes to the
    // second; Ctrl+Shift+F6 goes back to the first and wraps back to the third.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        Document* active;
    } steps[] = {
        {Qt::Key_F6, ctrl, first},
        {Qt::Key_F6, ctrl, second},
        {Qt::Key_F6, ctrl | Qt::ShiftModifier, first},
        {Qt::Key_F6, ctrl | Qt::ShiftModifier, third},
    };
    for (const auto& step : steps) {
        QTest::keyClick(frame.get(), step.key, step.modifiers);
        EXPECT_EQ(frame->activeDocument(), step.active) << frame->activeDocument()->title().toStdString();
    }
    second->setModifiedFlag(true);
    // Ctrl+F4 closes the active third document, which is unmodified, so no prompt; the modified
    // second isn't active and stays.
    QTest::keyClick(frame.get(), Qt::Key_F4, ctrl);
    EXPECT_EQ(frame->documents(), (QList<Document*>{first, second}));
    EXPECT_TRUE(prompts.empty());
    // Activates the modified document's window directly, so the next Ctrl+F4 hits it.
    frame->mdiArea()->setActiveSubWindow(frame->frames(second).first());
    // The last window of a modified document asks first, as on every other way to close it.
    answer = QMessageBox::Cancel;
    QTest::keyClick(frame.get(), Qt::Key_F4, ctrl);
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].text, "Änderungen in Notiz2 speichern?");
    // Cancel on the prompt leaves both documents open.
    EXPECT_EQ(frame->documents().size(), 2);
}

// A companion window shows a document its own way: named after what it shows, beside the
// document's window, never asking to save, and gone with the document's last own window.
TEST_F(MainFrameTest, CompanionWindowsFollowTheirDocument)
{
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    Document* doc = frame->newDocument();
    ChildFrame* own = frame->activeFrame();
    // The companion's title is the document title, a dash and the given name, and it becomes the
    // active window while its document stays the active document.
    ChildFrame* companion = frame->addCompanion(doc, new NoteView(doc), QStringLiteral("Auswertung"));
    EXPECT_EQ(companion->windowTitle(), "Notiz1 - Auswertung");
    EXPECT_EQ(own->windowTitle(), "Notiz1");
    EXPECT_GT(companion->geometry().left(), own->geometry().right()) << "beside the document's window";
    EXPECT_EQ(frame->activeFrame(), companion);
    EXPECT_EQ(frame->activeDocument(), doc);
    EXPECT_EQ(frame->companions(doc), QList<ChildFrame*>{companion});
    // An active companion still shows its document's title in the main window.
    EXPECT_EQ(frame->windowTitle(), "Notiz - Notiz1");

    // Ctrl+F4 on the companion of a modified document closes it without a question.
    doc->setModifiedFlag(true);
    QTest::keyClick(frame.get(), Qt::Key_F4, Qt::ControlModifier);
    EXPECT_TRUE(prompts.empty());
    EXPECT_EQ(frame->frames(doc), QList<ChildFrame*>{own});
    EXPECT_EQ(own->windowTitle(), "Notiz1");

    // Own windows are numbered among themselves; a renamed document renames its companion.
    companion = frame->addCompanion(doc, new NoteView(doc), QStringLiteral("Auswertung"));
    ChildFrame* second = frame->newWindow(doc);
    EXPECT_EQ(own->windowTitle(), "Notiz1:1");
    EXPECT_EQ(second->windowTitle(), "Notiz1:2");
    doc->setTitle(QStringLiteral("a.note"));
    EXPECT_EQ(companion->windowTitle(), "a.note - Auswertung");
    // Closing one of two own windows asks nothing even though the document is modified.
    second->close();
    EXPECT_TRUE(prompts.empty());
    EXPECT_EQ(frame->frames(doc), (QList<ChildFrame*>{own, companion}));

    // The last own window asks; cancelled, everything stays; declined, the companion goes too.
    answer = QMessageBox::Cancel;
    own->close();
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(frame->frames(doc), (QList<ChildFrame*>{own, companion}));
    answer = QMessageBox::No;
    own->close();
    EXPECT_EQ(prompts.size(), 2u);
    EXPECT_TRUE(frame->frames().isEmpty());
    EXPECT_TRUE(frame->documents().isEmpty());
    EXPECT_EQ(frame->windowTitle(), "Notiz");
    // Lets events still pending from closing the windows run before the test ends.
    QCoreApplication::processEvents();
}

TEST_F(MainFrameTest, F10OpensTheFirstMenu)
{
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    frame->newDocument();
    // F10 activates the first menu and opens it.
    QTest::keyClick(frame.get(), Qt::Key_F10);
    QAction* first = frame->menuBar()->actions().first();
    EXPECT_EQ(frame->menuBar()->activeAction(), first);
    EXPECT_TRUE(first->menu()->isVisible());
    // Hidden again so the open menu doesn't carry over past the test.
    first->menu()->hide();
}

// The file dialogs start in the active document's folder, else in the last folder a file was
// chosen in, kept in the settings, and never in the process's working folder.
TEST_F(MainFrameTest, FileDialogsStartInTheDocumentsFolderElseTheLastOne)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    const QString home = QDir::homePath();
    // The test needs the working folder to differ from home, or the first check couldn't tell them
    // apart.
    ASSERT_NE(QDir::currentPath(), home);
    frame->newDocument();
    auto lastRequest = [&](int id) {
        requests.clear();
        frame->runCommand(id);
        return requests.empty() ? FileDialogRequest{} : requests.back();
    };
    chosenFile.clear();
    // With nothing chosen yet and an untitled document, the dialog starts at home.
    EXPECT_EQ(lastRequest(ID_FILE_OPEN).directory, home) << "nothing chosen yet";

    chosenFile = writeFile(QStringLiteral("sub/a.note"), "NOTE: a");
    lastRequest(ID_FILE_OPEN);
    ASSERT_EQ(frame->activeDocument()->filePath(), chosenFile);
    chosenFile.clear();
    // Save As on the opened file starts in its folder "sub" and suggests its own name "a.note".
    const FileDialogRequest saveAs = lastRequest(ID_FILE_SAVE_AS);
    EXPECT_EQ(saveAs.directory, dir.filePath(QStringLiteral("sub")));
    EXPECT_EQ(saveAs.suggestion, "a.note");

    // The export of another program's view, say, chose a file elsewhere: an untitled document
    // starts there; a titled one still in its own folder.
    chosenFile = dir.filePath(QStringLiteral("b.note"));
    // A file chosen outside the frame's commands, in dir, becomes the last folder; the active
    // document still has its own folder "sub".
    AskFileName(nullptr, FileDialogRequest{});
    chosenFile.clear();
    EXPECT_EQ(lastRequest(ID_FILE_OPEN).directory, dir.filePath(QStringLiteral("sub")));
    // A new untitled document has no folder, so Open and Save As start in the last folder, dir.
    frame->newDocument();
    EXPECT_EQ(lastRequest(ID_FILE_OPEN).directory, dir.path());
    EXPECT_EQ(lastRequest(ID_FILE_SAVE_AS).directory, dir.path());
    // A new run of the program finds the last folder in the settings.
    makeFrame();
    EXPECT_EQ(lastRequest(ID_FILE_OPEN).directory, dir.path());
}

// The main window opens where the user left it, at its size.
TEST_F(MainFrameTest, TheMainWindowKeepsItsSizeAndPlaceBetweenRuns)
{
    // With no saved geometry in this test's settings the window starts at 800 by 600.
    EXPECT_EQ(frame->size(), QSize(800, 600)) << "the first run";
    const QRect placed(70, 90, 1010, 655);
    frame->setGeometry(placed);
    // Closing the window stores its geometry, which the next frame restores exactly.
    ASSERT_TRUE(frame->close());
    makeFrame();
    EXPECT_EQ(frame->geometry(), placed);
}

// After a box or a dialog closes, the keyboard is back in the window it belongs to: the main
// window's active document, or the dialog that showed the box, whatever window the user or
// the window system had active meanwhile.
TEST_F(MainFrameTest, AfterABoxOrDialogTheKeyboardIsBackWhereItBelongs)
{
    // With the message hook cleared, ShowMessage shows real boxes, closed below with Return.
    FocusKeeper::Install();
    SetMessageHook({}); // real boxes
    frame->newDocument();
    frame->newDocument();
    View* view = frame->activeView();
    ASSERT_NE(view, nullptr);
    // Each case activates this window before the main window, so the window system has another
    // recently active window it could choose when a box closes.
    QWidget elsewhere; // another window, which the window system might pick
    elsewhere.show();

    // Closes the modal window open at the time with Return once it is shown.
    auto closeWhenOpen = [](std::function<void(QWidget*)> meanwhile = {}) {
        QTimer::singleShot(0, [meanwhile] {
            QWidget* modal = nullptr;
            for (int i = 0; i < 500 && !(modal = QApplication::activeModalWidget()); ++i)
                QTest::qWait(10);
            ASSERT_NE(modal, nullptr);
            if (meanwhile)
                meanwhile(modal);
            // Looked up again, since meanwhile may have opened and closed a box on top of the
            // modal window.
            QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Return);
        });
    };
    struct Case {
        const char* name;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"a box of the view", [&] { closeWhenOpen(); ShowMessage(view, QStringLiteral("Hinweis")); }},
        {"a box of nobody's", [&] { closeWhenOpen(); ShowMessage(nullptr, QStringLiteral("Hinweis")); }},
        {"a dialog", [&] {
             Dialog dialog(view);
             auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
             ok->setDefault(true);
             QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
             closeWhenOpen();
             dialog.exec();
         }},
        {"a box of a dialog, then the dialog", [&] {
             Dialog dialog(view);
             auto* edit = new QLineEdit(&dialog);
             auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
             // Placed below the line edit so the two don't overlap.
             ok->move(0, 40);
             ok->setDefault(true);
             QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
             bool backInDialog = false;
             closeWhenOpen([&](QWidget*) {
                 closeWhenOpen();
                 ShowMessage(&dialog, QStringLiteral("Eingabe prüfen"));
                 QTest::qWait(50);
                 backInDialog = QApplication::activeWindow() == &dialog && QApplication::focusWidget() == edit;
             });
             dialog.exec();
             EXPECT_TRUE(backInDialog) << "the box handed the keyboard back to its dialog";
         }},
    };
    // After every case the main window must be active again, with focus on the view or a widget
    // inside it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        elsewhere.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
        c.open();
        QTest::qWait(50);
        EXPECT_EQ(QApplication::activeWindow(), frame.get());
        EXPECT_TRUE(QApplication::focusWidget() == view || view->isAncestorOf(QApplication::focusWidget()))
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "no widget");
    }
}

// A maximised window has no title bar of its own: the main window shows its title once.
TEST_F(MainFrameTest, MaximisedWindowShowsItsTitleInTheMainWindowsTitle)
{
    // A second window makes the title suffix visible: "Notiz1:1" and "Notiz1:2".
    Document* doc = frame->newDocument();
    frame->newWindow(doc);
    EXPECT_EQ(frame->windowTitle(), "Notiz - Notiz1");
    frame->activeFrame()->showMaximized();
    // A maximised window's title appears in brackets after the dash.
    EXPECT_EQ(frame->windowTitle(), "Notiz - [Notiz1:2]");
    frame->mdiArea()->activatePreviousSubWindow();
    EXPECT_EQ(frame->windowTitle(), "Notiz - [Notiz1:1]");
    // The new document's window comes up maximised too, as its bracketed title shows; showNormal
    // brings back the plain form.
    frame->newDocument();
    EXPECT_EQ(frame->windowTitle(), "Notiz - [Notiz2]");
    frame->activeFrame()->showNormal();
    EXPECT_EQ(frame->windowTitle(), "Notiz - Notiz2");
}

// "Nebeneinander": every window as wide as the area, one below the other, filling it.
TEST_F(MainFrameTest, TileArrangesTheWindowsFullWidthOneBelowTheOther)
{
    // Three windows, one of them maximised, so tiling must also undo the maximising.
    for (int i = 0; i < 3; ++i)
        frame->newDocument();
    frame->activeFrame()->showMaximized();
    ASSERT_TRUE(frame->runCommand(ID_WINDOW_TILE));
    const QRect area = frame->mdiArea()->viewport()->rect();
    int top = area.top();
    // Each window starts where the previous one ended and spans the full width; the last one ends
    // at the area's bottom, so the windows fill it without gaps.
    for (ChildFrame* child : frame->frames()) {
        SCOPED_TRACE(child->windowTitle().toStdString());
        EXPECT_FALSE(child->isMaximized());
        EXPECT_EQ(child->geometry().left(), area.left());
        EXPECT_EQ(child->geometry().width(), area.width());
        EXPECT_EQ(child->geometry().top(), top);
        EXPECT_GT(child->geometry().height(), 0);
        top = child->geometry().bottom() + 1;
    }
    EXPECT_EQ(top, area.bottom() + 1);
}

// The menu tables' separators stand where the tables put them, the leading one too.
TEST_F(MainFrameTest, MenusShowALeadingSeparator)
{
    frame->newDocument();
    // The second menu is "&Bearbeiten", whose table starts with a separator.
    QMenu* edit = frame->menuBar()->actions().at(1)->menu();
    ASSERT_TRUE(edit->actions().first()->isSeparator());
    // Popped up so the menu lays out its action geometries.
    edit->popup(QPoint(0, 0));
    // A leading separator that had been dropped would have no height; half a text line shows it is
    // drawn.
    EXPECT_GE(edit->actionGeometry(edit->actions().first()).height(), edit->fontMetrics().height() / 2);
    edit->hide();
}

// The printed text is the text as typed: no ligature glyph stands for "ff", so the PDF can
// be searched and copied from.
TEST_F(MainFrameTest, PdfTextHasNoLigatures)
{
    // Each word contains "ff", and two also "ffi" or "ffl"-like runs where a font could substitute
    // a ligature glyph.
    auto* doc = static_cast<NoteDoc*>(frame->newDocument());
    doc->text = "NOTE: Aufforderung offline effizient";
    const QString pdf = dir.filePath(QStringLiteral("note.pdf"));
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        ASSERT_TRUE(frame->activeView()->printPages(printer));
    }
    QProcess extract;
    extract.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(extract.waitForFinished()) << "pdftotext (poppler-utils) is needed";
    // pdftotext gives back the typed text only if each letter was printed as its own glyph.
    EXPECT_EQ(QString::fromUtf8(extract.readAllStandardOutput()).trimmed(),
              QStringLiteral("NOTE: Aufforderung offline effizient"));
}

TEST(CommandLineInfoTest, ParsesEveryForm)
{
    using A = CommandLineInfo::Action;
    struct Case {
        QStringList args;
        A action;
        QString file, printer, pdf, device;
    };
    // Options with operands take them in the next arguments: /pt takes the file then the printer,
    // --print-pdf the output then the file, --device its value separately or after '='. No
    // arguments means a new document.
    const Case cases[] = {
        {{}, A::New, {}, {}, {}, {}},
        {{"x.hlm"}, A::Open, "x.hlm", {}, {}, {}},
        {{"/p", "x.hlm"}, A::Print, "x.hlm", {}, {}, {}},
        {{"/pt", "x.hlm", "Laser"}, A::PrintTo, "x.hlm", "Laser", {}, {}},
        {{"--print-pdf", "o.pdf", "x.hlm"}, A::PrintPdf, "x.hlm", {}, "o.pdf", {}},
        {{"--device", "/dev/pts/3", "x.hlm"}, A::Open, "x.hlm", {}, {}, "/dev/pts/3"},
        {{"x.hlm", "--device=/dev/ttyUSB0"}, A::Open, "x.hlm", {}, {}, "/dev/ttyUSB0"},
        {{"--help"}, A::Help, {}, {}, {}, {}},
        {{"-h"}, A::Help, {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        CommandLineInfo info;
        QString error;
        ASSERT_TRUE(CommandLineInfo::Parse(c.args, &info, &error)) << error.toStdString();
        EXPECT_EQ(info.action, c.action);
        EXPECT_EQ(info.file, c.file);
        EXPECT_EQ(info.printer, c.printer);
        EXPECT_EQ(info.pdfOut, c.pdf);
        EXPECT_EQ(info.device, c.device);
    }
    // Each one fails with a message: a missing file or value, an unknown switch, two files, or a
    // switch the program hasn't declared.
    const QStringList bad[] = {{"/p"}, {"--print-pdf", "o.pdf"}, {"--device"}, {"--bogus"}, {"a.hlm", "b.hlm"},
                               {"/p", "a.hlm", "b.hlm"}, {"--summary", "a.hlm"}};
    for (const QStringList& args : bad) {
        CommandLineInfo info;
        QString error;
        EXPECT_FALSE(CommandLineInfo::Parse(args, &info, &error)) << args.join(' ').toStdString();
        EXPECT_FALSE(error.isEmpty());
    }

    // A program's own switch, anywhere, once however often given; listed in its usage, its
    // help's lines in the usage's column.
    const std::vector<CommandLineSwitch> own{{"--summary", "mehr\nund mehr"}};
    struct SwitchCase {
        QStringList args;
        A action;
        QStringList switches;
    };
    // The switch counts wherever it stands and is recorded once however often it is given; without
    // it the list stays empty.
    for (const SwitchCase& c : {SwitchCase{{"--print-pdf", "o.pdf", "x.hlm", "--summary"}, A::PrintPdf, {"--summary"}},
                                SwitchCase{{"--summary", "x.hlm", "--summary"}, A::Open, {"--summary"}},
                                SwitchCase{{"x.hlm"}, A::Open, {}}}) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        CommandLineInfo info;
        QString error;
        ASSERT_TRUE(CommandLineInfo::Parse(c.args, &info, &error, own)) << error.toStdString();
        EXPECT_EQ(info.action, c.action);
        EXPECT_EQ(info.file, "x.hlm");
        EXPECT_EQ(info.switches, c.switches);
    }
    // The first line pads "  --summary", 11 characters, to column 21, and the second help line is
    // indented to the same column; without own switches the usage doesn't mention it.
    EXPECT_TRUE(CommandLineInfo::Usage("prog", own)
                    .contains("\n  --summary          mehr\n                     und mehr\n  -h, --help"));
    EXPECT_FALSE(CommandLineInfo::Usage("prog").contains("--summary"));
}

} // namespace
