#include "docview/RawArguments.h"

#include <QByteArray>
#include <QFile>

namespace docview {

bool RawArguments::Decode(int argc, const char* const* argv, QStringList* args, QString* error)
{
    QStringList decoded;
    for (int i = 1; i < argc; ++i) {
        const QByteArray bytes(argv[i]);
        const QString text = QFile::decodeName(bytes);
        if (QFile::encodeName(text) != bytes) {
            QString shown;
            for (const char c : bytes) {
                const auto b = static_cast<unsigned char>(c);
                shown += (b >= 0x20 && b < 0x7F) ? QString(QChar(b)) : QStringLiteral("\\x%1").arg(b, 2, 16, QLatin1Char('0'));
            }
            *error = QStringLiteral("Das Argument \"%1\" ist kein gültiger Text (UTF-8) und kann nicht "
                                    "verwendet werden; es wurde nichts geändert.")
                         .arg(shown);
            return false;
        }
        decoded << text;
    }
    *args = decoded;
    return true;
}

} // namespace docview
