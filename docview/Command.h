#pragma once
// One command of a program: what its menu entry reads and what the status bar says about it.
#include <QString>

namespace docview {

struct Command {
    int id = 0;
    // Menu text with its access key ("&") and, after "\t", the shortcut shown in the menu.
    QString text;
    // "status bar text\ntooltip"; either part may be missing.
    QString prompt;

    QString statusText() const { return prompt.section(QLatin1Char('\n'), 0, 0); }
    QString toolTip() const { return prompt.section(QLatin1Char('\n'), 1, 1); }
};

} // namespace docview
