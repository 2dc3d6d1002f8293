#pragma once
// SQL on an archive's SQLite file through a connection of its own, outside Archive: for
// tests that make an archive of an older version, damage a value or look at what is stored.
#include "archive/Archive.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace hltest {

// Runs `statements` on the archive file of `folder`; false at the first that fails.
// `lastValue`, if given, gets the first column of the first row the last one returned.
inline bool RawSql(const QString& folder, const QStringList& statements, QVariant* lastValue = nullptr)
{
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "raw");
        db.setDatabaseName(QDir(folder).filePath(archive::Archive::FileName()));
        ok = db.open();
        for (const QString& statement : statements) {
            QSqlQuery q(db);
            ok = ok && q.exec(statement);
            if (ok && lastValue && q.next())
                *lastValue = q.value(0);
        }
    }
    QSqlDatabase::removeDatabase("raw");
    return ok;
}

} // namespace hltest
