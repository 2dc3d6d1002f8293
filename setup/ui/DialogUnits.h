#pragma once
// Converts the dialog units of a template into pixels of the dialog's font: a horizontal
// unit is a quarter of the font's average character width, a vertical unit an eighth of
// its height. Templates keep their proportions whatever font the desktop uses.
#include <QRect>

class QFont;
class QWidget;

namespace hlmini {

class DialogUnits {
public:
    explicit DialogUnits(const QFont& font);

    int x(int units) const;
    int y(int units) const;
    QRect rect(int x, int y, int width, int height) const;

    // Places `widget` at the template position; a width or height of 0 takes the
    // widget's own size hint in that direction, so a text is never cut.
    void place(QWidget* widget, int x, int y, int width = 0, int height = 0) const;

private:
    int charWidth_;
    int charHeight_;
};

} // namespace hlmini
