#include "base/AtomicFile.h"

#include "base/StaleFiles.h"
#include "base/WriteError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace base {

namespace {

QString accessText(int error)
{
    return (error == EACCES || error == EPERM || error == EROFS) ? QStringLiteral("Zugriff verweigert.")
                                                                 : QStringLiteral("Sie kann nicht angelegt werden.");
}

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

// The process's umask, read once while the program starts and no other thread runs yet:
// reading it means setting it for a moment, and a file that another thread created in that
// moment would get the mode of the value set meanwhile.
const mode_t kUmask = [] {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}();

// The usual permissions of a new file: read and write for all, less the umask.
mode_t newFileMode() { return 0666 & ~kUmask; }

// Writes `bytes` into a new hidden file beside `target`, checked to the disk, then puts it
// in place: renamed over `target` when `replace`, else linked to it, which fails when the
// name exists. `owner` (or null) is the stat of the file being replaced, whose owner the
// new one keeps where the system lets us. No hidden file is left in any case.
bool writeBeside(const QByteArray& target, const QByteArray& bytes, mode_t mode, const struct stat* owner, bool replace,
                 QString* reason)
{
    const QFileInfo info(QFile::decodeName(target));
    if (!info.absoluteDir().exists()) {
        *reason = QStringLiteral("Der Ordner %1 existiert nicht.").arg(QDir::toNativeSeparators(info.absolutePath()));
        return false;
    }
    // A hidden file that a killed write left here is cleared first.
    StaleFiles::Remove(info.absolutePath(), QStringLiteral(".") + info.fileName() + QStringLiteral("."), false);
    QByteArray temporary = QFile::encodeName(info.absoluteDir().filePath(QStringLiteral(".") + info.fileName()));
    temporary += ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        *reason = accessText(errno);
        return false;
    }
    if (owner) {
        [[maybe_unused]] const int kept = ::fchown(fd, owner->st_uid, owner->st_gid);
    }
    const bool written = writeAll(fd, bytes) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    const int writeError = written ? 0 : errno;
    const bool closed = ::close(fd) == 0;
    const int closeError = closed ? 0 : errno;
    if (!written || !closed) {
        ::unlink(temporary.constData());
        *reason = WriteError::Text(written ? closeError : writeError);
        return false;
    }
    if (replace ? ::rename(temporary.constData(), target.constData()) != 0
                : ::link(temporary.constData(), target.constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        *reason = error == EEXIST ? QStringLiteral("Eine Datei dieses Namens gibt es bereits.") : WriteError::Text(error);
        return false;
    }
    if (!replace)
        ::unlink(temporary.constData());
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

    return writeBeside(target, bytes, replacing ? existing.st_mode & 07777 : newFileMode(),
                       replacing ? &existing : nullptr, true, reason);
}

bool AtomicFile::WriteNew(const QString& path, const QByteArray& bytes, QString* reason)
{
    return writeBeside(QFile::encodeName(path), bytes, newFileMode(), nullptr, false, reason);
}

} // namespace base
