#include "terminal/ImageFile.h"

#include "base/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace terminal {

namespace {

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

} // namespace

bool ImageFile::Load(const QString& path, std::uint8_t* bytes, int size, QString* error)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0 && errno == ENOENT) {
        *error = QStringLiteral("Die Datei %1 wurde nicht gefunden.").arg(shown(path));
        return false;
    }
    // Opened without waiting: a named pipe would otherwise wait for a writer in open(),
    // where no signal ends the wait, and a device is no document. What was opened is checked
    // again, so that nothing put in the file's place meanwhile is read.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        *error = QStringLiteral("Die Datei %1 kann nicht geöffnet werden.").arg(shown(path));
        return false;
    }
    QFile file;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        const bool regular = S_ISREG(st.st_mode);
        ::close(fd);
        *error = regular ? QStringLiteral("Die Datei %1 kann nicht geöffnet werden.").arg(shown(path))
                         : QStringLiteral("Die Datei %1 kann nicht geöffnet werden: sie ist keine gewöhnliche Datei.")
                               .arg(shown(path));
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
    if (!base::AtomicFile::Write(path, QByteArray(reinterpret_cast<const char*>(bytes), size), &reason)) {
        *error = QStringLiteral("Die Datei %1 kann nicht gespeichert werden. %2").arg(shown(path), reason);
        return false;
    }
    return true;
}

} // namespace terminal
