#include "docview/ChildFrame.h"

#include "docview/View.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>

namespace docview {

ChildFrame::ChildFrame(QWidget* parent) : QMdiSubWindow(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // Ctrl+F4 belongs to the main window, which closes the active document window with it
    // wherever the focus is. Where the platform also gives it to this window's own menu,
    // the two would cancel each other out and the key would do nothing.
    if (QMenu* menu = systemMenu()) {
        for (QAction* a : menu->actions()) {
            QList<QKeySequence> keys = a->shortcuts();
            if (keys.removeAll(QKeySequence(Qt::CTRL | Qt::Key_F4)) > 0)
                a->setShortcuts(keys);
        }
    }
}

ChildFrame::~ChildFrame() = default;

void ChildFrame::setView(View* view)
{
    view_ = view;
    setWidget(view);
}

Document* ChildFrame::document() const { return view_ ? view_->document() : nullptr; }

void ChildFrame::closeEvent(QCloseEvent* event)
{
    if (closeGuard_ && !closeGuard_(this)) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}

} // namespace docview
