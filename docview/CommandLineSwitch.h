#pragma once
// A switch of one program's own on its command line ("--summary"): taken anywhere among the
// arguments, with no value, and listed in that program's usage text.
#include <QString>

namespace docview {

struct CommandLineSwitch {
    QString name;  // "--summary"
    QString usage; // its lines of the usage text, each ending in a line feed
};

} // namespace docview
