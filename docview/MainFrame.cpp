/*
 * Main window of the multiple-document desktop. It holds a QMdiArea of document windows, a
 * CommandRouter with every command's action and handler, and the FrameBars built on both. files_
 * asks for, loads and saves documents, and windows_ gives the open documents and closes their
 * frames. Commands run through runCommand, which refuses disabled ones and refreshes every state
 * afterwards. Documents arrive by New, Open, recent files or dropped files and close only after
 * saveModified agrees; closing the main window closes them all first.
 */
#include "docview/MainFrame.h"

#include "docview/ChildFrame.h"
#include "docview/CommandIds.h"
#include "docview/CommandRouter.h"
#include "docview/DocTemplate.h"
#include "docview/Document.h"
#include "docview/DocumentFiles.h"
#include "docview/FrameBars.h"
#include "docview/View.h"
#include "docview/WindowArrangement.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMdiArea>
#include <QPageSetupDialog>
#include <QPointer>
#include <QSettings>
#include <QShowEvent>
#include <QStatusBar>
#include <QToolBar>

namespace docview {

// router_ must exist before installStandardHandlers, because setHandler uses it. bars_ is made
// after it, so updateCommandStates has to tolerate a null bars_ while the handlers are set.
MainFrame::MainFrame(const FrameDefinition& definition, DocTemplate& docTemplate, QWidget* parent)
    : QMainWindow(parent), definition_(definition), docTemplate_(docTemplate), files_(this, docTemplate)
{
    setWindowTitle(definition_.title);
    if (!definition_.icon.isNull())
        setWindowIcon(definition_.icon);
    setAcceptDrops(true);

    mdiArea_ = new QMdiArea(this);
    mdiArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdiArea_);
    connect(mdiArea_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow*) {
        updateWindowTitle();
        updateCommandStates();
    });

    router_ = std::make_unique<CommandRouter>(
        this, definition_.commands, [this] { return activeView(); }, [this](int id) { runCommand(id); });
    installStandardHandlers();
    FrameBars::Window window{this, mdiArea_, [this] { return frames(); }, [this] { return activeFrame(); },
                             [this] { updateCommandStates(); }};
    bars_ = std::make_unique<FrameBars>(std::move(window), definition_, *router_, files_.recentFiles());
    bars_->showMenuBar(false);
    updateCommandStates();
    // Where the user left the window last time; the first time 800 x 600.
    resize(800, 600);
    restoreGeometry(QSettings().value(QLatin1String(kGeometryKey)).toByteArray());
}

MainFrame::~MainFrame()
{
    // The children outlive this part of the object while QWidget deletes them; nothing
    // they signal on the way may reach the bookkeeping here.
    // Frames already forgotten may still wait for their deferred deletion: disconnect every
    // descendant, not only the frames in the bookkeeping.
    for (QObject* child : findChildren<QObject*>())
        disconnect(child, nullptr, this, nullptr);
    for (Document* document : windows_.documents())
        disconnect(document, nullptr, this, nullptr);
    disconnect(mdiArea_, nullptr, this, nullptr);
}

QAction* MainFrame::action(int id) const { return router_->action(id); }

void MainFrame::setHandler(int id, std::function<void()> handler, std::function<bool()> enabled)
{
    router_->setHandler(id, std::move(handler), std::move(enabled));
    updateCommandStates();
}

bool MainFrame::isCommandEnabled(int id) const { return router_->isEnabled(id); }

// A disabled id returns false without running. The QPointer guards the refresh after dispatch,
// since a command may delete this window while it runs.
bool MainFrame::runCommand(int id)
{
    if (!isCommandEnabled(id))
        return false;
    QPointer<MainFrame> self(this);
    router_->dispatch(id);
    if (self)
        updateCommandStates();
    return true;
}

void MainFrame::updateCommandStates()
{
    router_->updateEnabled();
    if (bars_)
        bars_->updateChecks();
}

QToolBar* MainFrame::toolBar() const { return bars_ ? bars_->toolBar() : nullptr; }

void MainFrame::showStatusNote(const QString& text, const QString& details) { bars_->showStatusNote(text, details); }

void MainFrame::installStandardHandlers()
{
    // Commands given no enable test below (New, Open, Page Setup, Exit, the bar switches) stay
    // enabled. Close, save and New Window need an active document, and the arrangement commands
    // need any document window.
    auto hasDocument = [this] { return activeDocument() != nullptr; };
    auto hasFrames = [this] { return windows_.hasFrames(); };

    setHandler(ID_FILE_NEW, [this] { newDocument(); });
    setHandler(ID_FILE_OPEN, [this] {
        const QString path = files_.askOpenName(activeDocument());
        if (!path.isEmpty())
            openDocument(path);
    });
    setHandler(ID_FILE_CLOSE, [this] { closeDocument(activeDocument()); }, hasDocument);
    setHandler(ID_FILE_SAVE, [this] { saveDocument(activeDocument()); }, hasDocument);
    setHandler(ID_FILE_SAVE_AS, [this] { saveDocumentAs(activeDocument()); }, hasDocument);
    setHandler(ID_FILE_PRINT_SETUP, [this] {
        QPageSetupDialog dialog(&View::SharedPrinter(), this);
        dialog.exec();
    });
    // One handler per recent-file slot, enabled only while the list holds that many files: with
    // four slots and two files, slots 2 and 3 are disabled.
    for (int i = 0; i < files_.recentFiles().size(); ++i)
        setHandler(ID_FILE_MRU_FIRST + i, [this, i] { openRecent(i); },
                   [this, i] { return i < files_.recentFiles().files().size(); });
    setHandler(ID_APP_EXIT, [this] { close(); });
    setHandler(ID_VIEW_TOOLBAR, [this] { toolBar()->setVisible(toolBar()->isHidden()); });
    setHandler(ID_VIEW_STATUS_BAR, [this] { statusBar()->setVisible(statusBar()->isHidden()); });
    setHandler(ID_WINDOW_NEW, [this] { newWindow(activeDocument()); }, hasDocument);
    setHandler(ID_WINDOW_CASCADE, [this] { mdiArea_->cascadeSubWindows(); }, hasFrames);
    setHandler(
        ID_WINDOW_TILE, [this] { WindowArrangement::Tile(frames(), mdiArea_->viewport()->rect()); }, hasFrames);
    setHandler(
        ID_WINDOW_ARRANGE, [this] { WindowArrangement::ArrangeIcons(frames(), mdiArea_->viewport()->height()); },
        hasFrames);
}

Document* MainFrame::newDocument()
{
    Document* document = docTemplate_.createDocument();
    if (!document)
        return nullptr;
    // A document that onNewDocument rejects is deleted here before any window holds it. A
    // successful one gets the template's next untitled name and starts unmodified.
    if (!document->onNewDocument()) {
        delete document;
        return nullptr;
    }
    document->setTitle(docTemplate_.nextUntitledName());
    document->setModifiedFlag(false);
    adoptDocument(document);
    addFrame(document);
    return document;
}

// A file already open only activates its first window and returns that document, comparing
// normalised paths so two paths that normalise alike match. An empty normalised path or a failed
// load returns null.
Document* MainFrame::openDocument(const QString& path)
{
    const QString file = DocumentFiles::Normalised(path);
    if (file.isEmpty())
        return nullptr;
    for (Document* document : windows_.documents()) {
        if (DocumentFiles::Normalised(document->filePath()) == file) {
            const QList<ChildFrame*> open = frames(document);
            if (!open.isEmpty())
                mdiArea_->setActiveSubWindow(open.first());
            return document;
        }
    }
    Document* document = files_.load(file);
    if (!document)
        return nullptr;
    adoptDocument(document);
    addFrame(document);
    updateCommandStates();
    return document;
}

bool MainFrame::saveDocument(Document* document) { return files_.save(document); }

bool MainFrame::saveDocumentAs(Document* document) { return files_.saveAs(document); }

bool MainFrame::saveModified(Document* document) { return files_.saveModified(document); }

bool MainFrame::closeDocument(Document* document)
{
    if (!document)
        return false;
    if (!saveModified(document))
        return false;
    windows_.markClosing(document);
    windows_.closeFrames(document);
    return true;
}

// Two passes: every document is offered to saveModified before any is closed, so one cancel leaves
// all of them open.
bool MainFrame::closeAllDocuments()
{
    for (Document* document : windows_.documents()) {
        if (!saveModified(document))
            return false;
    }
    const std::vector<Document*> all = windows_.documents();
    for (Document* document : all) {
        windows_.markClosing(document);
        windows_.closeFrames(document);
    }
    return true;
}

void MainFrame::updateWindowTitle()
{
    // A maximised document window gives up its own title bar: the main window's title
    // shows that window's title instead of the document's.
    const ChildFrame* frame = activeFrame();
    QString title = definition_.title;
    if (frame && frame->isMaximized())
        title += QStringLiteral(" - [%1]").arg(frame->windowTitle());
    else if (frame && frame->document())
        title += QStringLiteral(" - ") + frame->document()->title();
    if (title != windowTitle())
        setWindowTitle(title);
}


void MainFrame::openRecent(int index)
{
    // value() gives an empty string for an index past the list's end, so a stale slot does
    // nothing.
    const QString path = files_.recentFiles().files().value(index);
    if (path.isEmpty())
        return;
    // A file that can no longer be opened leaves the list.
    if (!openRecentEntry(path))
        files_.recentFiles().remove(path);
}

bool MainFrame::openRecentEntry(const QString& entry) { return openDocument(entry) != nullptr; }

void MainFrame::shutDown() {}

void MainFrame::closeEvent(QCloseEvent* event)
{
    // Any cancelled save prompt keeps the window open. The shutDown_ flag lets the geometry be
    // saved and shutDown run only once, even if a close event comes again.
    if (!closeAllDocuments()) {
        event->ignore();
        return;
    }
    if (!shutDown_) {
        shutDown_ = true;
        QSettings().setValue(QLatin1String(kGeometryKey), saveGeometry());
        shutDown();
    }
    event->accept();
}

// Until the main window is shown the area has no size of its own; showEvent() fits the
// windows made before.
void MainFrame::fitFrame(ChildFrame* frame)
{
    if (!isVisible())
        return;
    WindowArrangement::Fit(frame, mdiArea_->contentsRect().size());
}

void MainFrame::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // A spontaneous show, from the window system, does not refit. The program's own show fits
    // every window made while hidden, since fitFrame skips them until the window is visible.
    if (event->spontaneous())
        return;
    for (ChildFrame* frame : frames())
        fitFrame(frame);
}

void MainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    // The drag is accepted only when it carries at least one file that DroppedFiles recognises;
    // any other drag stays refused.
    if (!DocumentFiles::DroppedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void MainFrame::dropEvent(QDropEvent* event)
{
    const QStringList files = DocumentFiles::DroppedFiles(event->mimeData());
    event->acceptProposedAction();
    // Each file opens in turn. One already open is only activated, and one that fails to load is
    // passed over.
    for (const QString& file : files)
        openDocument(file);
}

} // namespace docview
