#include "terminal/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace terminal {

namespace {

QString accessText(int error)
{
    return (error == EACCES || error == EPERM || error == EROFS) ? QStringLiteral("Zugriff verweigert.")
                                                                 : QStringLiteral("Sie kann nicht angelegt werden.");
}

const QString kWriteFailed = QStringLiteral("Beim Schreiben ist ein Fehler aufgetreten.");

bool writeAll(int fd, const QByteArray& bytes)
{
    const char* at = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, at, static_cast<std::size_t>(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        at += n;
        left -= n;
    }
    return true;
}

} // namespace

bool AtomicFile::Write(const QString& path, const QByteArray& bytes, QString* reason)
{
    QByteArray target = QFile::encodeName(path);
    struct stat existing {};
    bool replacing = false;
    if (::lstat(target.constData(), &existing) == 0) {
        if (S_ISLNK(existing.st_mode)) {
            // The file the link points to is replaced; the link itself stays.
            if (::stat(target.constData(), &existing) != 0) {
                *reason = QStringLiteral("Der Name verweist auf eine Datei, die es nicht gibt.");
                return false;
            }
            char resolved[PATH_MAX];
            if (!::realpath(target.constData(), resolved)) {
                *reason = accessText(errno);
                return false;
            }
            target = resolved;
        }
        if (S_ISDIR(existing.st_mode)) {
            *reason = QStringLiteral("Unter diesem Namen gibt es bereits einen Ordner.");
            return false;
        }
        if (!S_ISREG(existing.st_mode)) {
            *reason = QStringLiteral("Unter diesem Namen gibt es bereits ein Gerät, eine Pipe oder einen "
                                     "Socket; ersetzt wird nur eine gewöhnliche Datei.");
            return false;
        }
        if (::access(target.constData(), W_OK) != 0) {
            *reason = accessText(errno);
            return false;
        }
        replacing = true;
    } else if (errno != ENOENT) {
        *reason = accessText(errno);
        return false;
    }

    const QFileInfo info(QFile::decodeName(target));
    if (!info.absoluteDir().exists()) {
        *reason = QStringLiteral("Der Ordner %1 existiert nicht.").arg(QDir::toNativeSeparators(info.absolutePath()));
        return false;
    }
    QByteArray temporary = QFile::encodeName(info.absoluteDir().filePath(QStringLiteral(".") + info.fileName()));
    temporary += ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        *reason = accessText(errno);
        return false;
    }
    mode_t mode;
    if (replacing) {
        mode = existing.st_mode & 07777;
        // Keeps the owner where the system lets us; otherwise the file becomes ours.
        [[maybe_unused]] const int kept = ::fchown(fd, existing.st_uid, existing.st_gid);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    const bool written = writeAll(fd, bytes) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temporary.constData(), target.constData()) != 0) {
        ::unlink(temporary.constData());
        *reason = kWriteFailed;
        return false;
    }
    return true;
}

} // namespace terminal
