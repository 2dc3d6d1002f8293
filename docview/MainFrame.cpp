#include "docview/MainFrame.h"

#include "docview/ChildFrame.h"
#include "docview/CommandIds.h"
#include "docview/DocTemplate.h"
#include "docview/Document.h"
#include "docview/DocumentFiles.h"
#include "docview/MenuStyle.h"
#include "docview/MessageBox.h"
#include "docview/View.h"
#include "docview/ToolIcons.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QShowEvent>
#include <QLabel>
#include <QMdiArea>
#include <QSettings>
#include <QMenu>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPointer>
#include <QStatusBar>
#include <QToolBar>

#include <algorithm>

namespace docview {

namespace {

// Marks the actions that a menu holds only for a while (recent files, open windows).
constexpr char kTransient[] = "docviewTransient";

} // namespace

MainFrame::MainFrame(const FrameDefinition& definition, DocTemplate& docTemplate, QWidget* parent)
    : QMainWindow(parent), definition_(definition), docTemplate_(docTemplate), files_(this, docTemplate)
{
    for (const Command& command : definition_.commands)
        commands_[command.id] = command;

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

    installStandardHandlers();
    buildMenus();
    buildToolBar();
    buildStatusBar();
    for (const Accelerator& accelerator : definition_.accelerators) {
        QAction* a = ensureAction(accelerator.id);
        QList<QKeySequence> keys = a->shortcuts();
        keys.append(accelerator.key);
        a->setShortcuts(keys);
    }
    addWindowKeys();
    showMenuBar(false);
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
    for (Document* document : documents_)
        disconnect(document, nullptr, this, nullptr);
    disconnect(mdiArea_, nullptr, this, nullptr);
    disconnect(toolBar_, nullptr, this, nullptr);
}

// --- commands ---------------------------------------------------------------------------

QAction* MainFrame::action(int id) const
{
    const auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

QAction* MainFrame::ensureAction(int id)
{
    if (QAction* existing = action(id))
        return existing;
    const Command command = commands_.count(id) ? commands_[id] : Command{id, QString(), QString()};
    auto* a = new QAction(command.text, this);
    a->setData(id);
    a->setStatusTip(command.statusText());
    const QString tip = command.toolTip();
    if (!tip.isEmpty())
        a->setToolTip(tip);
    const QIcon icon = ToolIcons::ForCommand(id);
    if (!icon.isNull())
        a->setIcon(icon);
    a->setIconVisibleInMenu(false);
    connect(a, &QAction::triggered, this, [this, id] { runCommand(id); });
    addAction(a); // its keys work wherever the window has the focus
    actions_[id] = a;
    return a;
}

void MainFrame::setHandler(int id, std::function<void()> handler, std::function<bool()> enabled)
{
    handlers_[id] = Handler{std::move(handler), std::move(enabled)};
    ensureAction(id);
    updateCommandStates();
}

bool MainFrame::isCommandEnabled(int id) const
{
    if (View* view = activeView(); view && view->handlesCommand(id))
        return true;
    const auto it = handlers_.find(id);
    if (it == handlers_.end())
        return false;
    return !it->second.enabled || it->second.enabled();
}

bool MainFrame::runCommand(int id)
{
    if (!isCommandEnabled(id))
        return false;
    QPointer<MainFrame> self(this);
    if (View* view = activeView(); view && view->handlesCommand(id)) {
        view->runCommand(id);
    } else {
        const std::function<void()> run = handlers_[id].run;
        run();
    }
    if (self)
        updateCommandStates();
    return true;
}

void MainFrame::updateCommandStates()
{
    for (auto& [id, a] : actions_)
        a->setEnabled(isCommandEnabled(id));
    if (QAction* a = action(ID_VIEW_TOOLBAR)) {
        a->setCheckable(true);
        a->setChecked(toolBar_ && !toolBar_->isHidden());
    }
    if (QAction* a = action(ID_VIEW_STATUS_BAR)) {
        a->setCheckable(true);
        a->setChecked(!statusBar()->isHidden());
    }
}

void MainFrame::installStandardHandlers()
{
    auto hasDocument = [this] { return activeDocument() != nullptr; };
    auto hasFrames = [this] { return !frameDocuments_.empty(); };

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
    for (int i = 0; i < files_.recentFiles().size(); ++i)
        setHandler(ID_FILE_MRU_FIRST + i, [this, i] { openRecent(i); },
                   [this, i] { return i < files_.recentFiles().files().size(); });
    setHandler(ID_APP_EXIT, [this] { close(); });
    setHandler(ID_VIEW_TOOLBAR, [this] { toolBar_->setVisible(toolBar_->isHidden()); });
    setHandler(ID_VIEW_STATUS_BAR, [this] { statusBar()->setVisible(statusBar()->isHidden()); });
    setHandler(ID_WINDOW_NEW, [this] { newWindow(activeDocument()); }, hasDocument);
    setHandler(ID_WINDOW_CASCADE, [this] { mdiArea_->cascadeSubWindows(); }, hasFrames);
    setHandler(ID_WINDOW_TILE, [this] { tileWindows(); }, hasFrames);
    setHandler(ID_WINDOW_ARRANGE, [this] { arrangeIcons(); }, hasFrames);
}

// --- menus, toolbar, status bar -----------------------------------------------------------

void MainFrame::addWindowKeys()
{
    // The keys of a multiple-document desktop that are not commands of the tables: close
    // the active document window, go to the next or previous one, and reach the menu bar
    // from the keyboard.
    const struct {
        QKeySequence key;
        std::function<void()> run;
    } keys[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_F4), [this] { mdiArea_->closeActiveSubWindow(); }},
        {QKeySequence(Qt::CTRL | Qt::Key_F6), [this] { mdiArea_->activateNextSubWindow(); }},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F6), [this] { mdiArea_->activatePreviousSubWindow(); }},
        {QKeySequence(Qt::Key_F10), [this] { openFirstMenu(); }},
    };
    for (const auto& key : keys) {
        auto* a = new QAction(this);
        a->setShortcut(key.key);
        connect(a, &QAction::triggered, this, key.run);
        addAction(a);
    }
}

void MainFrame::openFirstMenu()
{
    const QList<QAction*> menus = menuBar()->actions();
    if (menuBar()->isVisible() && !menus.isEmpty())
        menuBar()->setActiveAction(menus.first());
}

QMenu* MainFrame::buildMenu(const MenuDefinition& definition)
{
    auto* menu = new QMenu(definition.title, this);
    // A separator stands where the table puts it, also at the top of a menu.
    menu->setSeparatorsCollapsible(false);
    if (!menuStyle_) {
        menuStyle_ = new MenuStyle;
        menuStyle_->setParent(this);
    }
    menu->setStyle(menuStyle_);
    bool hasRecent = false;
    bool hasWindows = false;
    for (const int id : definition.items) {
        if (id == ID_SEPARATOR) {
            menu->addSeparator();
        } else if (id == ID_FILE_MRU_FIRST) {
            // The placeholder "Letzte Datei" stands where the list goes and shows while it is
            // empty; the entries themselves are the commands ID_FILE_MRU_FIRST + n.
            const Command& command = commands_[id];
            auto* placeholder = new QAction(command.text, menu);
            placeholder->setEnabled(false);
            placeholder->setStatusTip(command.statusText());
            placeholder->setObjectName(QStringLiteral("recentFilePlaceholder"));
            menu->addAction(placeholder);
            hasRecent = true;
        } else {
            menu->addAction(ensureAction(id));
            hasWindows = hasWindows || id == ID_WINDOW_NEW;
        }
    }
    connect(menu, &QMenu::aboutToShow, this, [this, menu, hasRecent, hasWindows] {
        updateCommandStates();
        if (hasRecent)
            fillRecentFiles(menu);
        if (hasWindows)
            fillWindowList(menu);
    });
    if (hasRecent)
        fillRecentFiles(menu);
    return menu;
}

void MainFrame::buildMenus()
{
    for (const MenuDefinition& definition : definition_.noDocumentMenus)
        noDocumentMenus_.push_back(buildMenu(definition));
    for (const MenuDefinition& definition : definition_.documentMenus)
        documentMenus_.push_back(buildMenu(definition));
}

void MainFrame::showMenuBar(bool documentMenus)
{
    if (!menuBar()->actions().isEmpty() && documentMenus == showingDocumentMenus_)
        return;
    showingDocumentMenus_ = documentMenus;
    menuBar()->clear();
    for (QMenu* menu : documentMenus ? documentMenus_ : noDocumentMenus_)
        menuBar()->addMenu(menu);
}

void MainFrame::fillRecentFiles(QMenu* menu)
{
    QAction* placeholder = menu->findChild<QAction*>(QStringLiteral("recentFilePlaceholder"));
    for (int i = 0; i < files_.recentFiles().size(); ++i)
        menu->removeAction(ensureAction(ID_FILE_MRU_FIRST + i));
    const QStringList files = files_.recentFiles().files();
    placeholder->setVisible(files.isEmpty());
    for (int i = 0; i < files.size(); ++i) {
        QAction* a = ensureAction(ID_FILE_MRU_FIRST + i);
        a->setText(files_.recentFiles().menuText(i));
        menu->insertAction(placeholder, a);
    }
}

void MainFrame::fillWindowList(QMenu* menu)
{
    for (QAction* a : menu->actions()) {
        if (a->property(kTransient).toBool()) {
            menu->removeAction(a);
            a->deleteLater();
        }
    }
    const QList<ChildFrame*> all = frames();
    if (all.isEmpty())
        return;
    QAction* separator = menu->addSeparator();
    separator->setProperty(kTransient, true);
    const ChildFrame* active = activeFrame();
    for (int i = 0; i < all.size(); ++i) {
        ChildFrame* frame = all.at(i);
        QString title = frame->windowTitle();
        title.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* a = menu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(title));
        a->setProperty(kTransient, true);
        a->setCheckable(true);
        a->setChecked(frame == active);
        a->setStatusTip(QStringLiteral("Aktiviert dieses Fenster."));
        connect(a, &QAction::triggered, this, [this, frame = QPointer<ChildFrame>(frame)] {
            if (frame)
                mdiArea_->setActiveSubWindow(frame);
        });
    }
}

void MainFrame::buildToolBar()
{
    toolBar_ = new QToolBar(QStringLiteral("Symbolleiste"), this);
    toolBar_->setObjectName(QStringLiteral("toolBar"));
    toolBar_->setIconSize(QSize(16, 16));
    toolBar_->setAllowedAreas(Qt::AllToolBarAreas);
    // The menu's "Symbolleiste" is the one switch; no second one in a context menu.
    toolBar_->toggleViewAction()->setVisible(false);
    for (const int id : definition_.toolbar) {
        if (id == ID_SEPARATOR)
            toolBar_->addSeparator();
        else
            toolBar_->addAction(ensureAction(id));
    }
    addToolBar(Qt::TopToolBarArea, toolBar_);
    connect(toolBar_, &QToolBar::visibilityChanged, this, [this] { updateCommandStates(); });
}

void MainFrame::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    messagePane_ = new QLabel(QStringLiteral("Bereit"), bar);
    messagePane_->setObjectName(QStringLiteral("messagePane"));
    bar->addWidget(messagePane_, 1);
    // Qt does not tell the state of the lock keys; the indicators therefore stay dimmed.
    for (const QString& text : {QStringLiteral("UF"), QStringLiteral("NUM"), QStringLiteral("RF")}) {
        auto* indicator = new QLabel(text, bar);
        indicator->setObjectName(QStringLiteral("indicator") + text);
        indicator->setAlignment(Qt::AlignCenter);
        indicator->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        indicator->setMinimumWidth(indicator->fontMetrics().horizontalAdvance(QStringLiteral("NUM")) + 12);
        indicator->setEnabled(false);
        bar->addPermanentWidget(indicator);
    }
}

void MainFrame::showStatusNote(const QString& text, const QString& details)
{
    if (!notePane_) {
        notePane_ = new QLabel(statusBar());
        notePane_->setObjectName(QStringLiteral("notePane"));
        // A long note is cut rather than widening the window; the tooltip has it whole.
        notePane_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        statusBar()->insertPermanentWidget(0, notePane_, 2);
    }
    notePane_->setText(text);
    notePane_->setToolTip(details);
}

// --- documents ----------------------------------------------------------------------------

Document* MainFrame::newDocument()
{
    Document* document = docTemplate_.createDocument();
    if (!document)
        return nullptr;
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

Document* MainFrame::openDocument(const QString& path)
{
    const QString file = DocumentFiles::Normalised(path);
    if (file.isEmpty())
        return nullptr;
    for (Document* document : documents_) {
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
    closing_.insert(document);
    closeFrames(document);
    return true;
}

bool MainFrame::closeAllDocuments()
{
    for (Document* document : documents_) {
        if (!saveModified(document))
            return false;
    }
    const std::vector<Document*> all = documents_;
    for (Document* document : all) {
        closing_.insert(document);
        closeFrames(document);
    }
    return true;
}

void MainFrame::closeFrames(const Document* document)
{
    // A window's closing may close others of the list (the companions of a document's last
    // window): those are no longer known here and are left alone.
    for (ChildFrame* frame : frames(document)) {
        if (frameDocuments_.count(frame))
            frame->close();
    }
}

ChildFrame* MainFrame::newWindow(Document* document)
{
    if (!document)
        return nullptr;
    return addFrame(document);
}

QList<Document*> MainFrame::documents() const { return {documents_.begin(), documents_.end()}; }

QList<ChildFrame*> MainFrame::frames(const Document* document) const
{
    QList<ChildFrame*> result;
    for (QMdiSubWindow* window : mdiArea_->subWindowList(QMdiArea::CreationOrder)) {
        const auto it = frameDocuments_.find(window);
        if (it != frameDocuments_.end() && (!document || it->second == document))
            result.append(static_cast<ChildFrame*>(window));
    }
    return result;
}

ChildFrame* MainFrame::activeFrame() const
{
    QMdiSubWindow* current = mdiArea_->currentSubWindow();
    if (current && frameDocuments_.count(current))
        return static_cast<ChildFrame*>(current);
    // Before the window has been shown Qt names no current window: the newest counts.
    const QList<ChildFrame*> all = frames();
    return all.isEmpty() ? nullptr : all.last();
}

Document* MainFrame::activeDocument() const
{
    ChildFrame* frame = activeFrame();
    return frame ? frame->document() : nullptr;
}

View* MainFrame::activeView() const
{
    ChildFrame* frame = activeFrame();
    return frame ? frame->view() : nullptr;
}

void MainFrame::adoptDocument(Document* document)
{
    document->setParent(this);
    documents_.push_back(document);
    connect(document, &Document::titleChanged, this, [this, document] {
        updateTitles(document);
        updateWindowTitle();
    });
}

ChildFrame* MainFrame::addFrame(Document* document) { return addFrame(document, docTemplate_.createView(document)); }

ChildFrame* MainFrame::addCompanion(Document* document, View* view, const QString& name)
{
    ChildFrame* beside = activeFrame() && activeFrame()->document() == document ? activeFrame() : nullptr;
    if (const QList<ChildFrame*> own = ownFrames(document); !beside && !own.isEmpty())
        beside = own.last();
    ChildFrame* frame = addFrame(document, view);
    companionNames_[frame] = name;
    updateTitles(document);
    updateWindowTitle();
    placeBeside(frame, beside);
    return frame;
}

QList<ChildFrame*> MainFrame::companions(const Document* document) const { return framesOfKind(document, true); }

QList<ChildFrame*> MainFrame::ownFrames(const Document* document) const { return framesOfKind(document, false); }

QList<ChildFrame*> MainFrame::framesOfKind(const Document* document, bool companion) const
{
    QList<ChildFrame*> result;
    for (ChildFrame* frame : frames(document)) {
        if ((companionNames_.count(frame) != 0) == companion)
            result.append(frame);
    }
    return result;
}

void MainFrame::placeBeside(ChildFrame* frame, ChildFrame* beside)
{
    // The document's window stays in sight, whatever the area's size. The companion goes
    // right of it where the rest of the area takes the companion's wished width. Else the
    // two share the area's width: the document's window at the left, narrowed as far as
    // it stays usable, the companion right of it over the full height. Where even that
    // leaves the companion too narrow, the document's window goes on top and the companion
    // below it, both over the full width.
    if (!isVisible() || !beside || beside->isMaximized() || beside->isMinimized())
        return;
    constexpr int kUsable = 240;         // the least width or height a window stays usable at
    constexpr int kCompanionWidth = 400; // the least width a companion is placed beside at
    const QRect area = mdiArea_->viewport()->rect();
    const QSize wished = frame->sizeHint().boundedTo(area.size());
    const int right = beside->geometry().right() + 1;
    if (area.width() - right >= wished.width()) {
        const int y = std::clamp(beside->y(), 0, std::max(0, area.height() - wished.height()));
        const int height = std::max(wished.height(), std::min(beside->height(), area.height() - y));
        frame->setGeometry(right, y, area.width() - right, height);
        return;
    }
    const int width = std::min(wished.width(), area.width() - kUsable);
    if (width >= kCompanionWidth) {
        beside->setGeometry(0, 0, area.width() - width, area.height());
        frame->setGeometry(area.width() - width, 0, width, area.height());
        return;
    }
    const int top = std::clamp(area.height() - wished.height(), area.height() / 4, std::max(area.height() / 4, kUsable / 2));
    beside->setGeometry(0, 0, area.width(), top);
    frame->setGeometry(0, top, area.width(), area.height() - top);
}

ChildFrame* MainFrame::addFrame(Document* document, View* view)
{
    ChildFrame* frame = docTemplate_.createFrame();
    frame->setView(view);
    if (!definition_.icon.isNull())
        frame->setWindowIcon(definition_.icon);
    frame->setCloseGuard([this](ChildFrame* f) { return mayCloseFrame(f); });
    frameDocuments_[frame] = document;
    connect(frame, &QObject::destroyed, this, [this](QObject* f) { forgetFrame(f); });
    connect(frame, &QMdiSubWindow::windowStateChanged, this, [this] { updateWindowTitle(); });
    mdiArea_->addSubWindow(frame);
    frame->resize(frame->sizeHint());
    frame->show();
    fitFrame(frame);
    mdiArea_->setActiveSubWindow(frame);
    view->setFocus();
    updateTitles(document);
    updateWindowTitle();
    showMenuBar(true);
    updateCommandStates();
    return frame;
}

bool MainFrame::mayCloseFrame(ChildFrame* frame)
{
    const auto it = frameDocuments_.find(frame);
    if (it == frameDocuments_.end())
        return true;
    Document* document = it->second;
    if (!companionNames_.count(frame) && ownFrames(document).size() == 1) {
        if (!closing_.count(document) && !saveModified(document))
            return false;
        // The document goes with its last window of its own kind, and so do its companions.
        closing_.insert(document);
        for (ChildFrame* companion : companions(document))
            companion->close();
    }
    // Accepted: the window goes now, so it leaves the lists at once, not when deleted.
    forgetFrame(frame);
    return true;
}

void MainFrame::forgetFrame(QObject* frame)
{
    const auto it = frameDocuments_.find(frame);
    if (it == frameDocuments_.end())
        return;
    Document* document = it->second;
    frameDocuments_.erase(it);
    companionNames_.erase(frame);
    bool stillShown = false;
    for (const auto& entry : frameDocuments_)
        stillShown = stillShown || entry.second == document;
    if (stillShown) {
        updateTitles(document);
    } else {
        documents_.erase(std::remove(documents_.begin(), documents_.end(), document), documents_.end());
        closing_.erase(document);
        document->deleteLater();
    }
    if (shutDown_)
        return;
    updateWindowTitle();
    showMenuBar(!frameDocuments_.empty());
    updateCommandStates();
}

void MainFrame::updateTitles(const Document* document)
{
    // Windows of the document's own kind are numbered among themselves; a companion is
    // named by what it shows.
    const QList<ChildFrame*> shown = ownFrames(document);
    for (int i = 0; i < shown.size(); ++i) {
        QString title = document->title();
        if (shown.size() > 1)
            title += QStringLiteral(":%1").arg(i + 1);
        shown.at(i)->setWindowTitle(title);
    }
    for (ChildFrame* companion : companions(document))
        companion->setWindowTitle(document->title() + QStringLiteral(" - ") + companionNames_.at(companion));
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

void MainFrame::tileWindows()
{
    // Full width, one below the other, in the order of the window list: each view keeps
    // its whole width. Minimised windows stay where they lie.
    QList<ChildFrame*> tiled;
    for (ChildFrame* frame : frames()) {
        if (frame->isMaximized())
            frame->showNormal();
        if (!frame->isMinimized() && frame->isVisible())
            tiled.append(frame);
    }
    if (tiled.isEmpty())
        return;
    const QRect area = mdiArea_->viewport()->rect();
    int top = area.top();
    for (int i = 0; i < tiled.size(); ++i) {
        const int bottom = area.top() + static_cast<int>(static_cast<long long>(area.height()) * (i + 1) / tiled.size());
        tiled.at(i)->setGeometry(area.left(), top, area.width(), bottom - top);
        top = bottom;
    }
}

void MainFrame::arrangeIcons()
{
    int x = 0;
    const int bottom = mdiArea_->viewport()->height();
    for (ChildFrame* frame : frames()) {
        if (!frame->isMinimized())
            continue;
        frame->move(x, bottom - frame->height());
        x += frame->width();
    }
}

void MainFrame::openRecent(int index)
{
    const QString path = files_.recentFiles().files().value(index);
    if (path.isEmpty())
        return;
    // A file that can no longer be opened leaves the list.
    if (!openDocument(path))
        files_.recentFiles().remove(path);
}

// --- window events ------------------------------------------------------------------------

void MainFrame::shutDown() {}

void MainFrame::closeEvent(QCloseEvent* event)
{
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

// A document window as large as its view asks for, but within the visible window area from
// where it stands: what does not fit is reached with the view's own scroll bars, not by
// scrolling the area past a window whose lower part lies hidden. Until the main window is
// shown the area has no size of its own; showEvent() fits the windows made before.
void MainFrame::fitFrame(ChildFrame* frame)
{
    if (!isVisible())
        return;
    const QSize room = mdiArea_->contentsRect().size() - QSize(frame->x(), frame->y());
    frame->resize(frame->size().boundedTo(room.expandedTo(QSize(160, 120))));
}

void MainFrame::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (event->spontaneous())
        return;
    for (ChildFrame* frame : frames())
        fitFrame(frame);
}

void MainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    if (!DocumentFiles::DroppedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void MainFrame::dropEvent(QDropEvent* event)
{
    const QStringList files = DocumentFiles::DroppedFiles(event->mimeData());
    event->acceptProposedAction();
    for (const QString& file : files)
        openDocument(file);
}

} // namespace docview
