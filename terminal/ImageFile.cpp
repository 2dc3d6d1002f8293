#include "terminal/ImageFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <vector>

namespace terminal {

namespace {

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

QString cannotSave(const QString& path, const QString& reason)
{
    return QStringLiteral("Die Datei %1 kann nicht gespeichert werden. %2").arg(shown(path), reason);
}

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
    std::copy(loaded.begin(), loaded.end(), bytes);
    return true;
}

bool ImageFile::Save(const QString& path, const std::uint8_t* bytes, int size, QString* error)
{
    const QFileInfo info(path);
    if (info.isDir()) {
        *error = cannotSave(path, QStringLiteral("Unter diesem Namen gibt es bereits einen Ordner."));
        return false;
    }
    if (info.exists() && !info.isFile()) {
        *error = cannotSave(path, QStringLiteral("Unter diesem Namen gibt es bereits etwas anderes als eine Datei."));
        return false;
    }
    if (!info.absoluteDir().exists()) {
        *error = cannotSave(path, QStringLiteral("Der Ordner %1 existiert nicht.").arg(shown(info.absolutePath())));
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = cannotSave(path, file.error() == QFileDevice::PermissionsError
                                      ? QStringLiteral("Zugriff verweigert.")
                                      : QStringLiteral("Sie kann nicht angelegt werden."));
        return false;
    }
    // QSaveFile buffers the bytes, and commit() replaces the old file even when the final
    // flush fails (a full disk): flush explicitly and give up on any error before commit.
    const qint64 written = file.write(reinterpret_cast<const char*>(bytes), size);
    if (written != size || !file.flush()) {
        file.cancelWriting();
        *error = cannotSave(path, QStringLiteral("Beim Schreiben ist ein Fehler aufgetreten."));
        return false;
    }
    if (!file.commit()) {
        *error = cannotSave(path, QStringLiteral("Beim Schreiben ist ein Fehler aufgetreten."));
        return false;
    }
    return true;
}

} // namespace terminal
