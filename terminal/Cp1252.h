#pragma once
// Windows-1252, the code page in which the terminal and existing files hold key names.
#include <QString>

#include <string>

namespace terminal {

// Every byte maps to a character; the five bytes that Windows-1252 leaves undefined
// (81, 8D, 8F, 90, 9D) map to the C1 control of the same value, so nothing is lost.
QString FromCp1252(const std::string& bytes);

// Converts `text` to Windows-1252. Returns false, leaving `bytes` untouched, when a
// character has no Windows-1252 byte.
bool ToCp1252(const QString& text, std::string* bytes);

// Whether every character of `text` has a Windows-1252 byte.
bool FitsCp1252(const QString& text);

} // namespace terminal
