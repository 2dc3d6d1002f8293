#pragma once
// Lines as the DATEV ASCII imports read them: Windows-1252, each ending in CR LF.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace payroll {

class WindowsText {
public:
    // False with *error (German, naming the line) when a character has no Windows-1252 byte;
    // *bytes is then untouched.
    static bool Encode(const QStringList& lines, QByteArray* bytes, QString* error);
};

} // namespace payroll
