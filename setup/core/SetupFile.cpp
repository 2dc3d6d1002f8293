#include "setup/core/SetupFile.h"

#include "docview/AtomicFile.h"
#include "setup/core/SetupImage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace hlmini {

namespace {

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

QString cannotSave(const QString& path, const QString& reason)
{
    return QStringLiteral("Die Datei %1 kann nicht gespeichert werden. %2").arg(shown(path), reason);
}

} // namespace

bool SetupFile::LoadSetupFile(const QString& path, SetupImage* image, QString* error)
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

    // Read into a separate image so that a refused file changes nothing.
    SetupImage loaded;
    qint64 got = 0;
    while (got < SetupImage::kSize) {
        const qint64 n = file.read(reinterpret_cast<char*>(loaded.data()) + got, SetupImage::kSize - got);
        if (n < 0) {
            *error = QStringLiteral("Die Datei %1 kann nicht gelesen werden.").arg(shown(path));
            return false;
        }
        if (n == 0)
            break;
        got += n;
    }
    if (got < SetupImage::kSize) {
        *error = QStringLiteral("Unerwartetes Dateiformat.");
        return false;
    }
    loaded.fixMarker();
    *image = loaded;
    return true;
}

bool SetupFile::SaveSetupFile(const QString& path, SetupImage& image, QString* error)
{
    image.fixMarker();
    QString reason;
    if (!docview::AtomicFile::Write(path, QByteArray(reinterpret_cast<const char*>(image.data()), SetupImage::kSize),
                                    &reason)) {
        *error = cannotSave(path, reason);
        return false;
    }
    return true;
}

} // namespace hlmini
