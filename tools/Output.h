#pragma once
// hlctl's way of writing text to one of its streams: the one place its output is formed.
#include <QByteArray>
#include <QString>

#include <cstdio>

namespace hlctl {

// `text` in the locale's encoding, then a line feed. A failed write shows in the stream's
// error flag, which hlctl checks before it ends.
inline void PrintLine(std::FILE* f, const QString& text) { std::fprintf(f, "%s\n", text.toLocal8Bit().constData()); }

// `bytes` as they are (a table, export lines); false when not all of them were written.
inline bool WriteBytes(std::FILE* f, const QByteArray& bytes)
{
    return std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), f) ==
           static_cast<std::size_t>(bytes.size());
}

// `text` for a terminal: control characters (C0, DEL, C1), which a key name can hold and a
// terminal would act on (an ESC sequence), shown as \xHH. For text output only; the TSV
// formats and the export keep the bytes.
inline QString Escaped(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F))
            shown += QStringLiteral("\\x") + QString::number(u, 16).toUpper().rightJustified(2, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}

} // namespace hlctl
