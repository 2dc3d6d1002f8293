#pragma once
// A key that runs a command wherever the main window has the focus.
#include <QKeySequence>

namespace docview {

struct Accelerator {
    QKeySequence key;
    int id = 0;
};

} // namespace docview
