#pragma once
// A text placed by a layout computed away from any drawing surface. Where each text goes
// depends on how wide the others are, so the layout takes the measure from its caller:
// font metrics for the screen and the printer, character counts for text output.
#include <QSize>
#include <QString>

#include <functional>

namespace base {

// One text with its top-left corner (x, y) in the measure's units. Trailing blanks are part
// of the text: they are what makes the next column start further right.
struct TextCell {
    QString text;
    int x = 0;
    int y = 0;
    bool operator==(const TextCell&) const = default;
};

// Width and height of a text, trailing blanks included.
using TextMeasure = std::function<QSize(const QString&)>;

} // namespace base
