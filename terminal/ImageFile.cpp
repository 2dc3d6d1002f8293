#include "terminal/ImageFile.h"

#include "terminal/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <vector>

namespace terminal {

namespace {

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

} // namespace

bool ImageFile::Load(const QString& path, std::uint8_t* bytes, int size, QString* error)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        *error = QStringLiteral("Die Datei %1 wurde nicht gefunden.").arg(shown(path));
        return false;
    }
    QFile file(path);
    if (info.isDir() || !file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Die Datei %1 kann nicht geöffnet werden.").arg(shown(path));
        return false;
    }
    // Read into a buffer of its own so that a refused file changes nothing.
    std::vector<char> loaded(static_cast<std::size_t>(size));
    qint64 got = 0;
    while (got < size) {
        const qint64 n = file.read(loaded.data() + got, size - got);
        if (n < 0) {
            *error = QStringLiteral("Die Datei %1 kann nicht gelesen werden.").arg(shown(path));
            return false;
        }
        if (n == 0)
            break;
        got += n;
    }
    if (got < size) {
        *error = QStringLiteral("Unerwartetes Dateiformat.");
        return false;
    }
    std::memcpy(bytes, loaded.data(), loaded.size()); // one block, not byte by byte
    return true;
}

bool ImageFile::Save(const QString& path, const std::uint8_t* bytes, int size, QString* error)
{
    QString reason;
    if (!AtomicFile::Write(path, QByteArray(reinterpret_cast<const char*>(bytes), size), &reason)) {
        *error = QStringLiteral("Die Datei %1 kann nicht gespeichert werden. %2").arg(shown(path), reason);
        return false;
    }
    return true;
}

} // namespace terminal
