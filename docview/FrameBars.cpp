/*
 * Builds a main window's menus, toolbar, status bar and extra keys from a FrameDefinition, taking
 * every command's action from the CommandRouter by id. Both menu sets are built once in the
 * constructor and only swapped into the menu bar by showMenuBar. Each menu refreshes every
 * command's state, and its recent-file and window entries, just before it opens. The Window struct
 * carries the callbacks into the owning window. The router and the recent-file list are held by
 * reference, so they must outlive this object.
 */
#include "docview/FrameBars.h"

#include "docview/ChildFrame.h"
#include "docview/CommandIds.h"
#include "docview/CommandRouter.h"
#include "docview/MenuStyle.h"
#include "docview/RecentFileList.h"

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QToolBar>

namespace docview {

namespace {

// Marks the actions that a menu holds only for a while (recent files, open windows).
constexpr char kTransient[] = "docviewTransient";

} // namespace

// Every table entry goes through router_.ensureAction. fillRecentFiles relies on it handing back
// the same action for an id each time, so that it can remove what it inserted earlier.
FrameBars::FrameBars(Window window, const FrameDefinition& definition, CommandRouter& router, RecentFileList& recentFiles)
    : window_(std::move(window)), router_(router), recentFiles_(recentFiles)
{
    for (const MenuDefinition& menu : definition.noDocumentMenus)
        noDocumentMenus_.push_back(buildMenu(menu));
    for (const MenuDefinition& menu : definition.documentMenus)
        documentMenus_.push_back(buildMenu(menu));
    buildToolBar(definition.toolbar);
    buildStatusBar();
    addAccelerators(definition.accelerators);
    addWindowKeys();
}

// An accelerator adds its key to those the action already has rather than replacing them. For
// example, two table rows with the same id leave that action with both keys.
void FrameBars::addAccelerators(const std::vector<Accelerator>& accelerators)
{
    for (const Accelerator& accelerator : accelerators) {
        QAction* a = router_.ensureAction(accelerator.id);
        QList<QKeySequence> keys = a->shortcuts();
        keys.append(accelerator.key);
        a->setShortcuts(keys);
    }
}

// The check follows isHidden, the widget's own hidden flag, so a toolbar that is merely not
// visible yet, because the main window is not shown, still counts as shown.
void FrameBars::updateChecks()
{
    if (QAction* a = router_.action(ID_VIEW_TOOLBAR)) {
        a->setCheckable(true);
        a->setChecked(toolBar_ && !toolBar_->isHidden());
    }
    if (QAction* a = router_.action(ID_VIEW_STATUS_BAR)) {
        a->setCheckable(true);
        a->setChecked(!window_.main->statusBar()->isHidden());
    }
}

void FrameBars::addWindowKeys()
{
    // The keys of a multiple-document desktop that are not commands of the tables: close
    // the active document window, go to the next or previous one, and reach the menu bar
    // from the keyboard.
    const struct {
        QKeySequence key;
        std::function<void()> run;
    } keys[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_F4), [this] { window_.area->closeActiveSubWindow(); }},
        {QKeySequence(Qt::CTRL | Qt::Key_F6), [this] { window_.area->activateNextSubWindow(); }},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F6), [this] { window_.area->activatePreviousSubWindow(); }},
        {QKeySequence(Qt::Key_F10), [this] { openFirstMenu(); }},
    };
    // Each key gets its own action added to the main window, so with the default window shortcut
    // context it fires wherever the focus is inside that window. The main window owns the action.
    for (const auto& key : keys) {
        auto* a = new QAction(window_.main);
        a->setShortcut(key.key);
        QObject::connect(a, &QAction::triggered, window_.main, key.run);
        window_.main->addAction(a);
    }
}

// F10 only makes the first menu title the active one, and does nothing while the menu bar is
// hidden or has no menus.
void FrameBars::openFirstMenu()
{
    const QList<QAction*> menus = window_.main->menuBar()->actions();
    if (window_.main->menuBar()->isVisible() && !menus.isEmpty())
        window_.main->menuBar()->setActiveAction(menus.first());
}

QMenu* FrameBars::buildMenu(const MenuDefinition& definition)
{
    auto* menu = new QMenu(definition.title, window_.main);
    // A separator stands where the table puts it, also at the top of a menu.
    menu->setSeparatorsCollapsible(false);
    // One MenuStyle, made for the first menu built and parented to the main window, is shared by
    // all menus.
    if (!menuStyle_) {
        menuStyle_ = new MenuStyle;
        menuStyle_->setParent(window_.main);
    }
    menu->setStyle(menuStyle_);
    bool hasRecent = false;
    bool hasWindows = false;
    // The ids become entries in table order: ID_SEPARATOR a separator, ID_FILE_MRU_FIRST the
    // recent-files slot, any other id the router's action; a table naming ID_WINDOW_NEW also gets
    // the list of open windows at each opening.
    for (const int id : definition.items) {
        if (id == ID_SEPARATOR) {
            menu->addSeparator();
        } else if (id == ID_FILE_MRU_FIRST) {
            // The placeholder "Letzte Datei" stands where the list goes and shows while it is
            // empty; the entries themselves are the commands ID_FILE_MRU_FIRST + n.
            const Command command = router_.command(id);
            auto* placeholder = new QAction(command.text, menu);
            placeholder->setEnabled(false);
            placeholder->setStatusTip(command.statusText());
            placeholder->setObjectName(QStringLiteral("recentFilePlaceholder"));
            menu->addAction(placeholder);
            hasRecent = true;
        } else {
            menu->addAction(router_.ensureAction(id));
            hasWindows = hasWindows || id == ID_WINDOW_NEW;
        }
    }
    // The flags are captured by value because the definition is not kept. Before each showing, the
    // enabled states are brought up to date first, then the changing entries are refilled.
    QObject::connect(menu, &QMenu::aboutToShow, window_.main, [this, menu, hasRecent, hasWindows] {
        window_.updateCommandStates();
        if (hasRecent)
            fillRecentFiles(menu);
        if (hasWindows)
            fillWindowList(menu);
    });
    // Filled once at build time too, so the recent-file entries are in the menu before it is first
    // opened.
    if (hasRecent)
        fillRecentFiles(menu);
    return menu;
}

// Returns early only when the bar already holds menus and the requested set is the one shown. An
// empty bar therefore always builds, even for the no-document set that showingDocumentMenus_
// starts as. clear() only takes the menus off the bar; the QMenus, parented to the main window,
// stay for the next switch.
void FrameBars::showMenuBar(bool documentMenus)
{
    if (!window_.main->menuBar()->actions().isEmpty() && documentMenus == showingDocumentMenus_)
        return;
    showingDocumentMenus_ = documentMenus;
    window_.main->menuBar()->clear();
    for (QMenu* menu : documentMenus ? documentMenus_ : noDocumentMenus_)
        window_.main->menuBar()->addMenu(menu);
}

// Removes the entries of every one of the list's size() slots, not only the filled ones, then
// inserts the current files above the placeholder, which shows only while the list is empty.
// Example: with size() 4 and two files, MRU_FIRST to MRU_FIRST+3 are removed and MRU_FIRST and
// MRU_FIRST+1 come back.
void FrameBars::fillRecentFiles(QMenu* menu)
{
    QAction* placeholder = menu->findChild<QAction*>(QStringLiteral("recentFilePlaceholder"));
    for (int i = 0; i < recentFiles_.size(); ++i)
        menu->removeAction(router_.ensureAction(ID_FILE_MRU_FIRST + i));
    const QStringList files = recentFiles_.files();
    placeholder->setVisible(files.isEmpty());
    for (int i = 0; i < files.size(); ++i) {
        QAction* a = router_.ensureAction(ID_FILE_MRU_FIRST + i);
        a->setText(recentFiles_.menuText(i));
        menu->insertAction(placeholder, a);
    }
}

// The entries marked kTransient, the separator and one checkable entry per document window, are
// dropped and rebuilt at each opening, numbered from 1 in frames() order. An & in a title is
// doubled so it shows instead of making a mnemonic: a third window titled "A&B" becomes "&3 A&&B",
// shown as "3 A&B" with 3 as its key.
void FrameBars::fillWindowList(QMenu* menu)
{
    for (QAction* a : menu->actions()) {
        if (a->property(kTransient).toBool()) {
            menu->removeAction(a);
            a->deleteLater();
        }
    }
    const QList<ChildFrame*> all = window_.frames();
    if (all.isEmpty())
        return;
    QAction* separator = menu->addSeparator();
    separator->setProperty(kTransient, true);
    const ChildFrame* active = window_.activeFrame();
    for (int i = 0; i < all.size(); ++i) {
        ChildFrame* frame = all.at(i);
        QString title = frame->windowTitle();
        title.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* a = menu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(title));
        a->setProperty(kTransient, true);
        a->setCheckable(true);
        a->setChecked(frame == active);
        a->setStatusTip(QStringLiteral("Aktiviert dieses Fenster."));
        // The frame is held by a QPointer because the action lives until the next opening, and the
        // window may have closed by then; a trigger then does nothing.
        QObject::connect(a, &QAction::triggered, window_.main, [this, frame = QPointer<ChildFrame>(frame)] {
            if (frame)
                window_.area->setActiveSubWindow(frame);
        });
    }
}

void FrameBars::buildToolBar(const std::vector<int>& items)
{
    toolBar_ = new QToolBar(QStringLiteral("Symbolleiste"), window_.main);
    toolBar_->setObjectName(QStringLiteral("toolBar"));
    toolBar_->setIconSize(QSize(16, 16));
    toolBar_->setAllowedAreas(Qt::AllToolBarAreas);
    // The menu's "Symbolleiste" is the one switch; no second one in a context menu.
    toolBar_->toggleViewAction()->setVisible(false);
    for (const int id : items) {
        if (id == ID_SEPARATOR)
            toolBar_->addSeparator();
        else
            toolBar_->addAction(router_.ensureAction(id));
    }
    window_.main->addToolBar(Qt::TopToolBarArea, toolBar_);
    // Whatever hides or shows the toolbar, the window's updateCommandStates follows, which also
    // brings the menu check up to date.
    QObject::connect(toolBar_, &QToolBar::visibilityChanged, window_.main, [this] { window_.updateCommandStates(); });
}

// The message pane takes the spare width with stretch 1. The three lock indicators sit at the
// right as permanent widgets, each at least as wide as "NUM" plus 12 pixels.
void FrameBars::buildStatusBar()
{
    QStatusBar* bar = window_.main->statusBar();
    auto* messagePane = new QLabel(QStringLiteral("Bereit"), bar);
    messagePane->setObjectName(QStringLiteral("messagePane"));
    bar->addWidget(messagePane, 1);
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

void FrameBars::showStatusNote(const QString& text, const QString& details)
{
    // The note pane is made on the first note only. It goes in at index 0 of the permanent
    // widgets, left of the lock indicators, with stretch 2.
    if (!notePane_) {
        notePane_ = new QLabel(window_.main->statusBar());
        notePane_->setObjectName(QStringLiteral("notePane"));
        // A long note is cut rather than widening the window; the tooltip has it whole.
        notePane_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        window_.main->statusBar()->insertPermanentWidget(0, notePane_, 2);
    }
    notePane_->setText(text);
    notePane_->setToolTip(details);
}

} // namespace docview
