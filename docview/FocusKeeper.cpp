#include "docview/FocusKeeper.h"

#include "docview/MainFrame.h"
#include "docview/View.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>

namespace docview {

void FocusKeeper::Install()
{
    static FocusKeeper* keeper = nullptr;
    if (keeper || !qApp)
        return;
    keeper = new FocusKeeper(qApp);
    qApp->installEventFilter(keeper);
}

MainFrame* FocusKeeper::ProgramWindow()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* frame = qobject_cast<MainFrame*>(window); frame && frame->isVisible())
            return frame;
    }
    return nullptr;
}

void FocusKeeper::ReturnTo(QWidget* owner)
{
    QWidget* window = owner ? owner->window() : nullptr;
    if (!window || !window->isVisible())
        window = ProgramWindow();
    if (!window)
        return;
    window->activateWindow();
    window->raise();
    if (auto* frame = qobject_cast<MainFrame*>(window)) {
        // Set even while the window is not active yet: it then gets the keyboard on activation.
        if (View* view = frame->activeView())
            view->setFocus(Qt::ActiveWindowFocusReason);
    }
}

bool FocusKeeper::eventFilter(QObject* watched, QEvent* event)
{
    // A dialog closed by the program or the user (a spontaneous hide is the window system's:
    // minimised with its owner, or a change of desktop).
    if (event->type() == QEvent::Hide && !event->spontaneous()) {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (dialog && dialog->isWindow())
            ReturnTo(dialog->parentWidget());
    }
    return QObject::eventFilter(watched, event);
}

} // namespace docview
