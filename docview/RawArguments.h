#pragma once
// A program's command line as the system hands it over: bytes. A file name on Linux is any
// sequence of bytes, but Qt's file functions take text; an argument whose bytes do not come
// back unchanged from the conversion to text would name another file.
#include <QString>
#include <QStringList>

namespace docview {

class RawArguments {
public:
    // Converts argv[1..argc-1]. Returns false when an argument does not survive the
    // conversion to text and back byte for byte; *error then says which one (its bytes
    // shown as escapes) and *args is left alone.
    static bool Decode(int argc, const char* const* argv, QStringList* args, QString* error);
};

} // namespace docview
