#pragma once
// An export file opened for appending, as every writer of an export uses it: only a regular
// file (a FIFO, a device, a socket or a folder is refused without blocking), every write at
// the file's end (O_APPEND), and an exclusive lock (flock) that writers of the same file hold
// from looking at its length to the last byte, so that two of them never write over each
// other and only one of them writes the header. Closing releases the lock.
#include <QByteArray>
#include <QString>

namespace records {

class ExportTarget {
public:
    ExportTarget() = default;
    ~ExportTarget();
    ExportTarget(const ExportTarget&) = delete;
    ExportTarget& operator=(const ExportTarget&) = delete;

    // Opens `path` (created when missing, never truncated) and waits for its lock. False,
    // with *error the text for the user and nothing opened, for anything but a regular file
    // and for a file that cannot be opened.
    bool open(const QString& path, QString* error);
    // The lock alone: given up (e.g. while a user is asked) and taken again.
    void unlock();
    bool lock();

    // The file's length now; -1 when it cannot be told.
    qint64 size() const;
    // The bytes from `from` to the end; false when they cannot be read.
    bool readFrom(qint64 from, QByteArray* bytes) const;
    // Cuts the file back to `length` and syncs that; false when it cannot.
    bool cutBack(qint64 length);
    // Writes all of `bytes` at the end and syncs them to the disk (fdatasync; for a file
    // open() made, its folder too), so that what is reported written survives a power cut. On failure the file is cut back to its
    // length before and *error says what happened, and whether the cut failed.
    bool append(const QByteArray& bytes, QString* error);

    // After a failed append, with the lock still held: the file is removed when open() made
    // it and it is empty, so that a failed export leaves no empty file behind. A writer that
    // waited for the lock meanwhile opens the name again (open()).
    void removeIfMadeEmpty();

    // Why `path` cannot be an export file, when something other than a regular file (or a
    // link to one) is there; empty when it can (also when nothing is there yet).
    static QString Refusal(const QString& path);

private:
    // For a file made by open(): its folder synced, so that its name survives a power cut too.
    bool syncName();

    QString path_;
    int fd_ = -1;
    bool created_ = false;
    bool made_ = false; // open() made the file
};

} // namespace records
