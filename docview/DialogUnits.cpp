#include "docview/DialogUnits.h"

#include <QAbstractButton>
#include <QFont>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <algorithm>

namespace docview {

namespace {
// The average width of the 52 Latin letters, rounded to the nearest pixel; the usual
// base of dialog units.
int AverageCharWidth(const QFontMetrics& metrics)
{
    const int letters =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return (letters / 26 + 1) / 2;
}
} // namespace

DialogUnits::DialogUnits(const QFont& font)
{
    const QFontMetrics metrics(font);
    charWidth_ = std::max(1, AverageCharWidth(metrics));
    charHeight_ = std::max(1, metrics.height());
}

int DialogUnits::x(int units) const { return units * charWidth_ / 4; }

int DialogUnits::y(int units) const { return units * charHeight_ / 8; }

QRect DialogUnits::rect(int x, int y, int width, int height) const
{
    return QRect(this->x(x), this->y(y), this->x(width), this->y(height));
}

void DialogUnits::place(QWidget* widget, int x, int y, int width, int height, Grow grow) const
{
    const QSize hint = widget->sizeHint();
    QRect r(this->x(x), this->y(y), width > 0 ? this->x(width) : hint.width(),
            height > 0 ? this->y(height) : hint.height());
    auto* label = qobject_cast<QLabel*>(widget);
    const bool text = label || qobject_cast<QGroupBox*>(widget) ||
                      (qobject_cast<QAbstractButton*>(widget) && !qobject_cast<QPushButton*>(widget));
    if (label && label->wordWrap()) {
        r.setHeight(std::max(r.height(), label->heightForWidth(r.width())));
    } else if (text) {
        if (hint.width() > r.width()) {
            if (grow == Grow::Leftwards)
                r.setLeft(r.right() + 1 - hint.width());
            else
                r.setWidth(hint.width());
        }
        r.setHeight(std::max(r.height(), hint.height()));
    }
    widget->setGeometry(r);
}

} // namespace docview
