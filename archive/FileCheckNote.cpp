/*
 * Reads and writes the one-line note kept beside an SQLite archive file, holding the file's change
 * counter, inode, size and modification time with the time of its last whole check. StateOf takes
 * the four values from the file itself with one open, fstat and pread. Write stores them with the
 * check time through base::AtomicFile. CheckedWhole parses the note and gives its time only when
 * all five fields parse and the file's state now equals the noted one. Remove deletes the note, so
 * CheckedWhole then gives an invalid time.
 */
#include "archive/FileCheckNote.h"

#include "base/AtomicFile.h"

#include <QFile>
#include <QList>

#include <algorithm>
#include <iterator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace archive {

namespace {

// The file change counter of an SQLite database: the header's bytes 24 to 27, big-endian.
constexpr off_t kCounterOffset = 24;

} // namespace

QString FileCheckNote::PathFor(const QString& file) { return file + QStringLiteral(".checked"); }

bool FileCheckNote::StateOf(const QString& file, FileState* state)
{
    // O_CLOEXEC keeps the descriptor from passing to a program started while it is open.
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    unsigned char bytes[4];
    // Anything but a regular file gives false, and so does a file shorter than 28 bytes, where
    // pread at offset 24 returns fewer than 4 bytes.
    const bool read = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                      ::pread(fd, bytes, sizeof bytes, kCounterOffset) == static_cast<ssize_t>(sizeof bytes);
    ::close(fd);
    if (!read)
        return false;
    // Big-endian: the bytes 00 00 01 02 give 1 << 8 | 2 = 258.
    state->counter = static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
                     static_cast<std::uint32_t>(bytes[2]) << 8 | bytes[3];
    state->inode = info.st_ino;
    state->size = info.st_size;
    // Nanoseconds, so that two writes in the same second still differ where the file system keeps
    // finer times.
    state->modifiedNs = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
    return true;
}

QDateTime FileCheckNote::CheckedWhole(const QString& file)
{
    QFile note(PathFor(file));
    if (!note.open(QIODevice::ReadOnly))
        return {};
    // "counter inode size modified-ns checked-whole-seconds"; anything else is no note.
    const QList<QByteArray> fields = note.read(200).trimmed().split(' ');
    if (fields.size() != 5)
        return {};
    bool ok[5] = {};
    FileState noted;
    noted.counter = fields[0].toUInt(&ok[0]);
    noted.inode = fields[1].toULongLong(&ok[1]);
    noted.size = fields[2].toLongLong(&ok[2]);
    noted.modifiedNs = fields[3].toLongLong(&ok[3]);
    const qint64 checked = fields[4].toLongLong(&ok[4]);
    FileState now;
    // A single unparsed field, an unreadable file or one differing value makes the note count as
    // no note.
    if (!std::all_of(std::begin(ok), std::end(ok), [](bool b) { return b; }) || !StateOf(file, &now) || !(now == noted))
        return {};
    return QDateTime::fromSecsSinceEpoch(checked);
}

bool FileCheckNote::Write(const QString& file, const QDateTime& checkedWhole, QString* error)
{
    FileState state;
    if (!StateOf(file, &state)) {
        *error = QStringLiteral("Die Archivdatei kann nicht gelesen werden.");
        return false;
    }
    const QByteArray line = QByteArray::number(state.counter) + ' ' + QByteArray::number(state.inode) + ' ' +
                            QByteArray::number(state.size) + ' ' + QByteArray::number(state.modifiedNs) + ' ' +
                            QByteArray::number(checkedWhole.toSecsSinceEpoch()) + '\n';
    return base::AtomicFile::Write(PathFor(file), line, error);
}

bool FileCheckNote::Remove(const QString& file)
{
    const QString path = PathFor(file);
    // True when the note was removed and also when none was there to remove.
    return QFile::remove(path) || !QFile::exists(path);
}

} // namespace archive
