#pragma once
// The one function through which both programs show every message box. The caption is
// always the application's name. Tests install a hook that sees and answers each box; a
// headless run (--print-pdf) installs one that writes the text to standard error.
#include <QMessageBox>
#include <QString>

#include <functional>

namespace docview {

enum class MessageIcon { None, Information, Exclamation, Stop, Question };

struct MessageRequest {
    QString text;
    MessageIcon icon = MessageIcon::None;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton; // none: Qt's choice
};

// Returns the button chosen (QMessageBox::StandardButton).
using MessageHook = std::function<QMessageBox::StandardButton(const MessageRequest&)>;

// Shows a modal box owned by `parent` (when null: by the active window, else by the
// program's main window).
QMessageBox::StandardButton ShowMessage(QWidget* parent, const QString& text,
                                        MessageIcon icon = MessageIcon::None,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

// Installs a hook that replaces every box (an empty hook restores real boxes). Returns the
// hook that was installed before.
MessageHook SetMessageHook(MessageHook hook);

} // namespace docview
