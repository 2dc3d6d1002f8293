#pragma once
// A switch of one program's own on its command line ("--summary"): taken anywhere among the
// arguments, with no value, and listed in that program's usage text and manual page. The
// usage's entries of the options every program takes have the same form, their name
// written with its values ("/pt DATEI DRUCKER").
#include <QString>

namespace docview {

struct CommandLineSwitch {
    QString name; // "--summary"
    QString help; // its help, lines separated by line feeds, the usage indents them
};

} // namespace docview
