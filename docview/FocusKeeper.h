#pragma once
// Where the keyboard goes when a box or dialog of the program closes: back to the window it
// belongs to, never to a window the window manager picks (another program's, or none, so
// that the next keys would land there). A box a dialog shows hands the keyboard back to that
// dialog; everything else hands it to the program's main window and its active document.
//
// Installed once for the whole application; it watches every dialog (message boxes, file,
// print and page dialogs included), so a new dialog needs nothing of its own.
#include <QObject>

class QWidget;

namespace docview {

class MainFrame;

class FocusKeeper : public QObject {
    Q_OBJECT
public:
    // Installs the keeper on the application (once; later calls do nothing).
    static void Install();

    // Gives the keyboard to the window of `owner` when that window is shown, and otherwise
    // (no owner, or one that is no longer shown) to the program's main window; in a main
    // window, to the view of its active document window.
    static void ReturnTo(QWidget* owner);

    // The program's main window: the first shown one; null when there is none.
    static MainFrame* ProgramWindow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};

} // namespace docview
