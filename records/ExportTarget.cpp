/*
 * Opens, locks, writes and cuts back an export file through POSIX calls. open() ends up holding
 * the lock on a regular file, and it notes whether this call created the file. append() writes at
 * the end, syncs the data and, for a created file, its folder, and cuts back to the old length on
 * failure. The caller holds the lock from size() through append() and removeIfMadeEmpty().
 */
#include "records/ExportTarget.h"

#include "base/WriteError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace records {

namespace {

QString kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("ein Ordner");
    if (S_ISFIFO(mode))
        return QStringLiteral("eine FIFO (benannte Pipe)");
    if (S_ISSOCK(mode))
        return QStringLiteral("ein Socket");
    // Reached only for modes that are not regular files. Anything other than a folder, FIFO or
    // socket is called a device.
    return QStringLiteral("ein Gerät");
}

QString notAFile(const QString& path, mode_t mode)
{
    return QStringLiteral("%1 ist %2, keine gewöhnliche Datei; exportiert wird nur in eine Datei.")
        .arg(QDir::toNativeSeparators(path), kindOf(mode));
}

} // namespace

ExportTarget::~ExportTarget()
{
    if (fd_ != -1)
        ::close(fd_); // releases the lock
}

QString ExportTarget::Refusal(const QString& path)
{
    struct stat st {};
    // stat follows links, so a link to a regular file passes. A path where stat fails, such as a
    // missing file, also passes.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || S_ISREG(st.st_mode))
        return {};
    return notAFile(path, st.st_mode);
}

bool ExportTarget::open(const QString& path, QString* error)
{
    path_ = path;
    // Non-blocking, so that a FIFO without a reader cannot hold the open; refused just after.
    // A file made here is noted, so that its name is synced to the disk with its first lines.
    const QByteArray name = QFile::encodeName(path);
    constexpr int flags = O_RDWR | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    // The first open has no O_CREAT. Only after ENOENT is the file created, with O_EXCL, so
    // created_ is true only when this call made the file. If another writer made it in between
    // (EEXIST), the existing file is opened instead.
    int fd = ::open(name.constData(), flags);
    if (fd == -1 && errno == ENOENT) {
        fd = ::open(name.constData(), flags | O_CREAT | O_EXCL, 0666);
        created_ = fd != -1;
        if (fd == -1 && errno == EEXIST)
            fd = ::open(name.constData(), flags);
    }
    if (fd == -1) {
        struct stat st {};
        const bool exists = ::stat(QFile::encodeName(path).constData(), &st) == 0;
        *error = exists && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode) ? notAFile(path, st.st_mode)
                                                                         : QStringLiteral("Datei kann nicht geöffnet werden");
        return false;
    }
    struct stat st {};
    // This checks what was actually opened. A FIFO or device that opened because of O_NONBLOCK is
    // refused here.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        *error = notAFile(path, st.st_mode);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    fd_ = fd;
    if (!lock()) {
        ::close(fd_);
        fd_ = -1;
        *error = QStringLiteral("Datei kann nicht geöffnet werden");
        return false;
    }
    // A writer that made the file and failed removes it (Remove) while holding the lock: a
    // file gone meanwhile is opened again by its name, so that no lines go into it unseen.
    if (::fstat(fd_, &st) == 0 && st.st_nlink == 0) {
        ::close(fd_);
        fd_ = -1;
        created_ = false;
        return open(path, error);
    }
    // Kept apart from created_ because syncName() clears created_ once the folder is synced, but
    // removeIfMadeEmpty() still needs to know who made the file.
    made_ = created_;
    return true;
}

void ExportTarget::removeIfMadeEmpty()
{
    // A size of -1 (unknown) is not 0, so in that case nothing is removed.
    if (made_ && size() == 0)
        ::unlink(QFile::encodeName(path_).constData());
}

bool ExportTarget::lock()
{
    int result;
    // Retried on EINTR; the call waits as long as another writer holds the lock.
    do
        result = ::flock(fd_, LOCK_EX);
    while (result == -1 && errno == EINTR);
    return result == 0;
}

void ExportTarget::unlock() { ::flock(fd_, LOCK_UN); }

qint64 ExportTarget::size() const
{
    struct stat st {};
    return ::fstat(fd_, &st) == 0 ? static_cast<qint64>(st.st_size) : -1;
}

bool ExportTarget::readFrom(qint64 from, QByteArray* bytes) const
{
    const qint64 end = size();
    // A negative start, or one past the end, is refused. A start equal to the end gives empty
    // bytes and true.
    if (end < from || from < 0)
        return false;
    bytes->resize(static_cast<qsizetype>(end - from));
    qint64 done = 0;
    while (done < bytes->size()) {
        const ssize_t n = ::pread(fd_, bytes->data() + done, static_cast<std::size_t>(bytes->size() - done), from + done);
        if (n == -1 && errno == EINTR)
            continue;
        // A read of 0 bytes means the file is shorter than size() reported.
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

bool ExportTarget::cutBack(qint64 length)
{
    int result;
    do
        result = ::ftruncate(fd_, length);
    while (result == -1 && errno == EINTR);
    // The data is synced as well so that the cut survives a power cut.
    return result == 0 && ::fdatasync(fd_) == 0;
}

bool ExportTarget::syncName()
{
    if (!created_)
        return true;
    const QString folder = QFileInfo(path_).absolutePath();
    const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool synced = dir != -1 && ::fsync(dir) == 0;
    if (dir != -1)
        ::close(dir);
    // On failure created_ stays true, so the next append tries the folder sync again.
    created_ = !synced;
    return synced;
}

bool ExportTarget::append(const QByteArray& bytes, QString* error)
{
    // The old length is needed for the cut back. If it is -1, nothing is written and the call
    // fails.
    const qint64 before = size();
    qint64 done = 0;
    bool ok = before >= 0;
    int systemError = 0;
    while (ok && done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.constData() + done, static_cast<std::size_t>(bytes.size() - done));
        if (n == -1 && errno == EINTR)
            continue;
        ok = n > 0;
        systemError = ok ? 0 : errno;
        done += ok ? n : 0;
    }
    // A failed sync counts as a failed append even though the bytes were written, so they are cut
    // back.
    if (ok && (::fdatasync(fd_) != 0 || !syncName())) {
        ok = false;
        systemError = errno;
    }
    if (ok)
        return true;
    // The cut back is tried only when the old length is known.
    const bool cut = before >= 0 && cutBack(before);
    *error = QStringLiteral("Die Datei %1 konnte nicht geschrieben werden. %2%3")
                 .arg(QDir::toNativeSeparators(path_), base::WriteError::Text(systemError),
                      cut ? QString() : QStringLiteral(" Sie konnte nicht auf ihre alte Länge gekürzt werden."));
    return false;
}

} // namespace records
