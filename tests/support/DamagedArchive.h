#pragma once
// Damages the SQLite archive file in `folder` as a failing disk would: the root page of the
// rows' unique index overwritten. The table's own pages stay readable, so that only an
// integrity check, or a write through the index, finds it. Its modification time then moves
// on by a second, as after another program's write at any time: the next collection reads the
// file whole (FileCheckNote), even when the damage follows it within the file system's clock
// tick. False when it could not.
#include "archive/Archive.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include <fcntl.h>
#include <sys/stat.h>

inline bool DamageArchiveIndex(const QString& folder)
{
    const QString path = QDir(folder).filePath(archive::Archive::FileName());
    qint64 offset = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "damage");
        db.setDatabaseName(path);
        QSqlQuery page(db), size(db);
        if (db.open() &&
            page.exec("SELECT rootpage FROM sqlite_master WHERE type = 'index' AND tbl_name = 'records'") &&
            page.next() && size.exec("PRAGMA page_size") && size.next() && page.value(0).toInt() > 1)
            offset = qint64{page.value(0).toInt() - 1} * size.value(0).toInt();
    }
    QSqlDatabase::removeDatabase("damage");
    QFile file(path);
    if (offset <= 0 || !file.open(QIODevice::ReadWrite) || !file.seek(offset) || file.write(QByteArray(64, '\x07')) != 64 ||
        !file.flush())
        return false;
    const QDateTime modified = file.fileTime(QFileDevice::FileModificationTime);
    return file.setFileTime(modified.addSecs(1), QFileDevice::FileModificationTime);
}

// The same damage as a failing disk leaves it: the file's inode, size, change counter and
// modification time stay as they were, so that its note (archive::FileCheckNote) still
// matches and only a whole check finds it. False when it could not.
inline bool DamageArchiveIndexUnseen(const QString& folder)
{
    const QByteArray path = QFile::encodeName(QDir(folder).filePath(archive::Archive::FileName()));
    struct stat before {};
    if (::stat(path.constData(), &before) != 0 || !DamageArchiveIndex(folder))
        return false;
    const timespec times[2] = {before.st_atim, before.st_mtim};
    return ::utimensat(AT_FDCWD, path.constData(), times, 0) == 0;
}
