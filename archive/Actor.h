#pragma once
// Who changes the book: the operating system's user and the computer, as the log, a
// correction and a close name them ("anna@buero-pc").
#include <QString>

namespace archive {

class Actor {
public:
    // "USER@HOST" of this process; "?" for a part that cannot be told.
    static QString Current();
    // For tests and a program that knows better (a server acting for a user): replaces what
    // Current() returns; empty returns to the process's own.
    static void SetOverride(const QString& actor);
};

} // namespace archive
