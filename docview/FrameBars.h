#pragma once
// The bars of a main window, built from the program's tables: the menu bar (one set of
// menus while no document window is open, another while one is), the toolbar, the status
// bar with the prompt of the hovered command, the keys of the desktop for document windows
// (Ctrl+F4 closes the active one, Ctrl+F6 and Ctrl+Shift+F6 go to the next and the previous
// one, F10 opens the first menu), and the menus' changing entries: the recent files and
// the list of open windows.
#include "docview/FrameDefinition.h"

#include <QList>

#include <functional>
#include <vector>

class QLabel;
class QMainWindow;
class QMdiArea;
class QMenu;
class QStyle;
class QToolBar;

namespace docview {

class ChildFrame;
class CommandRouter;
class RecentFileList;

class FrameBars {
public:
    // What the bars ask of their window: the document windows for the window list, the
    // active one to check in it, and bringing every command's state up to date before a
    // menu shows.
    struct Window {
        QMainWindow* main = nullptr;
        QMdiArea* area = nullptr;
        std::function<QList<ChildFrame*>()> frames;
        std::function<ChildFrame*()> activeFrame;
        std::function<void()> updateCommandStates;
    };
    // Builds every bar into `window.main`; the router and the list must outlive the bars.
    FrameBars(Window window, const FrameDefinition& definition, CommandRouter& router, RecentFileList& recentFiles);

    QToolBar* toolBar() const { return toolBar_; }
    // The menus for an active document window or those for none.
    void showMenuBar(bool documentMenus);
    // The checks of "Symbolleiste" and "Statusleiste" as the bars are shown.
    void updateChecks();
    // A lasting note in the status bar: `text` in the bar, `details` as its tooltip.
    void showStatusNote(const QString& text, const QString& details);

private:
    QMenu* buildMenu(const MenuDefinition& definition);
    void buildToolBar(const std::vector<int>& items);
    void buildStatusBar();
    void addAccelerators(const std::vector<Accelerator>& accelerators);
    void addWindowKeys();
    void openFirstMenu();
    void fillRecentFiles(QMenu* menu);
    void fillWindowList(QMenu* menu);

    Window window_;
    CommandRouter& router_;
    RecentFileList& recentFiles_;
    QToolBar* toolBar_ = nullptr;
    QLabel* notePane_ = nullptr;
    QStyle* menuStyle_ = nullptr;
    std::vector<QMenu*> noDocumentMenus_;
    std::vector<QMenu*> documentMenus_;
    bool showingDocumentMenus_ = false;
};

} // namespace docview
