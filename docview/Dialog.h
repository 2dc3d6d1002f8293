#pragma once
// A modal dialog of these programs: by default a caption with a system menu and a close
// button, no other title-bar buttons. When it opens, the focus goes to its first control in tab order,
// and an edit field receives it with its whole text selected, as after Tab: what the user
// types replaces the value instead of being appended to it.
#include <QDialog>

class QPushButton;

namespace docview {

class Dialog : public QDialog {
    Q_OBJECT
public:
    static constexpr Qt::WindowFlags kFlags =
        Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

    explicit Dialog(QWidget* parent = nullptr, Qt::WindowFlags flags = kFlags);

protected:
    void showEvent(QShowEvent* event) override;
};

// Gives the focus to the first enabled, shown control of `container` that takes Tab focus,
// in tab order, as Tab would; an edit field gets its whole text selected. Returns that
// control, or null when `container` holds none.
QWidget* FocusFirstControl(QWidget* container);

// The "OK" and "Abbrechen" buttons of `dialog`, named "ok" and "cancel" and made in that
// order (the tab order follows it): OK is the default and accepts (an override of accept()
// included), Abbrechen rejects. Placing them is the caller's.
struct OkCancel {
    QPushButton* ok;
    QPushButton* cancel;
};
OkCancel AddOkCancel(QDialog* dialog);

} // namespace docview
