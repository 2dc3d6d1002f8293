#pragma once
// hlctl's way of writing a line of text to one of its streams.
#include <QString>

#include <cstdio>

namespace hlctl {

// `text` in the locale's encoding, then a line feed.
inline void PrintLine(std::FILE* f, const QString& text) { std::fprintf(f, "%s\n", text.toLocal8Bit().constData()); }

} // namespace hlctl
