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

// The tables exactly as version 2 of the archive made them (SQLite), for the tests that open
// an archive of an older version.
inline const QStringList kVersionTwoTables = {
    "CREATE TABLE records (id INTEGER PRIMARY KEY AUTOINCREMENT, ident INTEGER NOT NULL, "
    "kind TEXT NOT NULL, start TEXT NOT NULL, code INTEGER NOT NULL, seq INTEGER NOT NULL, "
    "name TEXT NOT NULL, duration INTEGER NOT NULL, readout TEXT NOT NULL, "
    "open INTEGER NOT NULL DEFAULT 0, UNIQUE (ident, kind, start, code, seq))",
    "CREATE TABLE export_files (id INTEGER PRIMARY KEY AUTOINCREMENT, path TEXT NOT NULL UNIQUE, "
    "length BIGINT)",
    "CREATE TABLE export_rows (file BIGINT NOT NULL REFERENCES export_files (id), "
    "record BIGINT NOT NULL REFERENCES records (id), PRIMARY KEY (file, record))",
    "CREATE TABLE schema_version (version INTEGER NOT NULL)",
    "INSERT INTO schema_version (version) VALUES (2)",
};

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
