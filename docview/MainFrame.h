#pragma once
// The main window of a multiple-document program: the document windows in its area, the
// documents' lifecycle (new, open, save, close) and the standard file, window and view
// commands. Its parts: CommandRouter (a command goes to the view of the active document
// window when that view handles it, otherwise to the main window's own handler; a command
// that nobody handles is shown disabled and its keys do nothing), FrameBars (menus, toolbar,
// status bar and the desktop's keys for document windows), DocumentWindows (which window
// shows which document) and WindowArrangement (where the windows go). "Nebeneinander"
// arranges the windows full width, one below the other. A maximised document window's
// title shows in the main window's title as "Program - [window]".
#include "docview/FrameDefinition.h"
#include "docview/DocumentFiles.h"
#include "docview/DocumentWindows.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QMdiArea;
class QToolBar;

namespace docview {

class ChildFrame;
class CommandRouter;
class FrameBars;
class DocTemplate;
class Document;
class View;

class MainFrame : public QMainWindow {
    Q_OBJECT
public:
    // The frame keeps a reference to `docTemplate`, which must outlive it.
    // The window takes the size and place it had when it was last closed, kept in the
    // program's settings under kGeometryKey; the first time it is 800 x 600.
    MainFrame(const FrameDefinition& definition, DocTemplate& docTemplate, QWidget* parent = nullptr);
    static constexpr const char* kGeometryKey = "Einstellungen/Fenster";
    ~MainFrame() override;

    // --- commands
    QAction* action(int id) const;
    // A handler of the main window; `enabled` (optional) tells when it can run.
    void setHandler(int id, std::function<void()> handler, std::function<bool()> enabled = {});
    bool isCommandEnabled(int id) const;
    // Runs a command as the user's choice would. Returns false, doing nothing, when the
    // command is disabled.
    bool runCommand(int id);
    // Brings every action's enabled and checked state up to date.
    void updateCommandStates();

    // --- documents
    // "Neu": a new untitled document in its own window. Null when it cannot be made.
    Document* newDocument();
    // Opens `path`, or activates the window of the document if it is open already. On
    // failure shows why, leaves everything else as it was and returns null. A program may
    // open other things than its document files by their path (hlminid: an archive folder).
    virtual Document* openDocument(const QString& path);
    // "Speichern" / "Speichern unter": false when not saved (failed or cancelled).
    bool saveDocument(Document* document);
    bool saveDocumentAs(Document* document);
    // Offers to save a modified document; false when the user cancels or saving fails.
    bool saveModified(Document* document);
    // "Schließen": closes all windows of the document, asking first when it is modified.
    bool closeDocument(Document* document);
    // Asks for every modified document and closes all; false (nothing closed) on cancel.
    bool closeAllDocuments();
    // "Neues Fenster": another window with another view of the same document.
    ChildFrame* newWindow(Document* document);

    // A companion window of `document`: `view` (taken over) shows the document in a way of
    // the program's own, in a window titled "<document> - <name>", placed beside the
    // document's active window (narrowing it where the area is too small for both side by
    // side, or below it where the area is too narrow even for that), so that the document's
    // window stays in sight. A companion never keeps its document
    // open: closing it never asks to save, and when the document's last window of its own
    // kind closes, its companions close with it.
    ChildFrame* addCompanion(Document* document, View* view, const QString& name);
    // A window of a document that the program made itself, of another kind than the
    // template's (taken over, as `view`): it is adopted as if opened and closes as any
    // document does.
    ChildFrame* addDocumentWindow(Document* document, View* view);
    // The companion windows of `document` (of all documents when null), oldest first.
    QList<ChildFrame*> companions(const Document* document = nullptr) const;

    QList<Document*> documents() const;
    QList<ChildFrame*> frames(const Document* document = nullptr) const;
    ChildFrame* activeFrame() const;
    Document* activeDocument() const;
    View* activeView() const;

    QMdiArea* mdiArea() const { return mdiArea_; }
    QToolBar* toolBar() const;
    RecentFileList& recentFiles() { return files_.recentFiles(); }
    DocTemplate& docTemplate() const { return docTemplate_; }

    // A lasting note in the status bar, for what the user should know without being
    // interrupted (never a box in the middle of a transfer): `text` in the bar, `details`
    // as its tooltip. A later note replaces it.
    void showStatusNote(const QString& text, const QString& details);

protected:
    // Opens an entry of the recent list; false when it cannot be opened any more (it then
    // leaves the list). By default a file, as openDocument() opens it.
    virtual bool openRecentEntry(const QString& entry);
    // Called once, when the window is about to go after every document has been closed.
    virtual void shutDown();

    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void installStandardHandlers();
    void openRecent(int index);
    ChildFrame* addFrame(Document* document);
    // A window of `document` showing `view` (taken over); a companion when `companion` names it.
    ChildFrame* addFrame(Document* document, View* view, std::optional<QString> companion = std::nullopt);
    void placeBeside(ChildFrame* frame, ChildFrame* beside);
    QList<ChildFrame*> ownFrames(const Document* document) const;
    void fitFrame(ChildFrame* frame);
    void adoptDocument(Document* document);
    void forgetFrame(QObject* frame);
    bool mayCloseFrame(ChildFrame* frame);
    void updateWindowTitle();

    FrameDefinition definition_;
    DocTemplate& docTemplate_;
    QMdiArea* mdiArea_ = nullptr;
    std::unique_ptr<CommandRouter> router_;
    std::unique_ptr<FrameBars> bars_;
    DocumentFiles files_;
    DocumentWindows windows_;
    bool shutDown_ = false;
};

} // namespace docview
