#pragma once
// A program's About box: its icon, one line of text (name and version), and OK. OK, Escape
// and the close box close it.
#include "docview/Dialog.h"

#include <QIcon>
#include <QString>

namespace docview {

class AboutDialog : public Dialog {
    Q_OBJECT
public:
    AboutDialog(const QString& caption, const QIcon& icon, const QString& text, QWidget* parent = nullptr);
    ~AboutDialog() override;
};

} // namespace docview
