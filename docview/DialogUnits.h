#pragma once
// Converts the dialog units of a template into pixels of the dialog's font: a horizontal
// unit is a quarter of the font's average character width, a vertical unit an eighth of
// its height. Templates keep their proportions whatever font the desktop uses.
#include <QRect>

class QFont;
class QWidget;

namespace docview {

class DialogUnits {
public:
    explicit DialogUnits(const QFont& font);

    int x(int units) const;
    int y(int units) const;
    QRect rect(int x, int y, int width, int height) const;

    // Places `widget` at the template position. A width or height of 0 takes the widget's
    // own size hint in that direction. Texts (labels, check boxes, radio buttons, group
    // boxes) grow to their size hint where the template is too small, so a German text is
    // never cut: rightwards, or leftwards keeping the right edge for a caption that leads up
    // to a field. A word-wrapping label keeps its width and grows downwards to the lines it
    // needs. Push buttons, fields and bars keep the template's size.
    enum class Grow { Rightwards, Leftwards };
    void place(QWidget* widget, int x, int y, int width = 0, int height = 0, Grow grow = Grow::Rightwards) const;

private:
    int charWidth_;
    int charHeight_;
};

} // namespace docview
