#include "docview/ChildFrame.h"

#include "docview/ScrollView.h"

#include <QCloseEvent>

namespace docview {

ChildFrame::ChildFrame(QWidget* parent) : QMdiSubWindow(parent) { setAttribute(Qt::WA_DeleteOnClose); }

ChildFrame::~ChildFrame() = default;

void ChildFrame::setView(ScrollView* view)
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
