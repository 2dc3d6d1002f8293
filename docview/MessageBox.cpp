#include "docview/MessageBox.h"

#include "docview/FocusKeeper.h"
#include "docview/MainFrame.h"

#include <QApplication>

namespace docview {

namespace {
MessageHook& hook()
{
    static MessageHook h;
    return h;
}

QMessageBox::Icon qtIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Exclamation: return QMessageBox::Warning;
    case MessageIcon::Stop: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}
} // namespace

QMessageBox::StandardButton ShowMessage(QWidget* parent, const QString& text, MessageIcon icon,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton)
{
    if (hook())
        return hook()(MessageRequest{text, icon, buttons, defaultButton});
    // A box belongs to a window of the program even when the program has lost the keyboard,
    // so that it stands over that window and hands the keyboard back to it.
    if (!parent)
        parent = QApplication::activeWindow();
    if (!parent)
        parent = FocusKeeper::ProgramWindow();
    QMessageBox box(qtIcon(icon), QApplication::applicationName(), text, buttons, parent);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

MessageHook SetMessageHook(MessageHook h)
{
    MessageHook previous = std::move(hook());
    hook() = std::move(h);
    return previous;
}

} // namespace docview
