#pragma once
// The pictures of the standard toolbar buttons, drawn here so that the toolbar looks the
// same on every desktop, whatever icon theme is installed.
#include <QIcon>

namespace docview {

class ToolIcons {
public:
    // The picture of a standard command (new, open, save, cut, copy, paste, print, about);
    // a null icon for any other id.
    static QIcon ForCommand(int id);
};

} // namespace docview
