/*
 * Encodes each line to Windows-1252 and appends CR LF after every line, the last one included. The
 * whole text is built in a local string, so a failing line leaves *bytes untouched, and the error
 * quotes that line.
 */
#include "payroll/WindowsText.h"

#include "terminal/Cp1252.h"

#include <string>

namespace payroll {

bool WindowsText::Encode(const QStringList& lines, QByteArray* bytes, QString* error)
{
    std::string all;
    for (const QString& line : lines) {
        std::string encoded;
        if (!terminal::ToCp1252(line, &encoded)) {
            *error = QStringLiteral("Die Zeile \"%1\" enthält ein Zeichen, das es in Windows-1252 nicht gibt.").arg(line);
            return false;
        }
        all += encoded;
        all += "\r\n";
    }
    *bytes = QByteArray::fromStdString(all);
    return true;
}

} // namespace payroll
