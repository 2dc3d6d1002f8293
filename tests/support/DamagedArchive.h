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
