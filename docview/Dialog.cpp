#include "docview/Dialog.h"

#include <QPushButton>

#include <QLineEdit>
#include <QShowEvent>

namespace docview {

Dialog::Dialog(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags) {}

void Dialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only when the dialog opens, not when it is shown again by the window system.
    if (!event->spontaneous())
        FocusFirstControl(this);
}

QWidget* FocusFirstControl(QWidget* container)
{
    // The focus chain of the window, starting after `container`, holds its descendants in
    // tab order.
    for (QWidget* w = container->nextInFocusChain(); w && w != container; w = w->nextInFocusChain()) {
        if (!container->isAncestorOf(w))
            continue;
        if (!(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled() || !w->isVisibleTo(container))
            continue;
        if (w->focusProxy())
            continue; // reached through its proxy
        w->setFocus(Qt::TabFocusReason);
        // Selected here as well: while the window is not yet active, the focus arrives
        // later with a reason that selects nothing.
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            edit->selectAll();
        return w;
    }
    return nullptr;
}

OkCancel AddOkCancel(QDialog* dialog)
{
    auto* ok = new QPushButton(QStringLiteral("OK"), dialog);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Abbrechen"), dialog);
    cancel->setObjectName(QStringLiteral("cancel"));
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return {ok, cancel};
}

} // namespace docview
