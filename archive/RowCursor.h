#pragma once
// A statement that reads archive rows (a query over ArchiveQueries::Columns()), run and
// stepped through one row at a time, each row decoded and checked as a StoredRow. Nothing of
// a row is held after the next one is read.
#include "archive/ArchiveRecord.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

namespace archive {

class RowCursor {
public:
    explicit RowCursor(const QSqlDatabase& db);

    // False, with *error the database's reason, when the statement cannot be prepared.
    bool prepare(const QString& sql, QString* error);
    // Values for the statement's named parameters (":ident"), kept until bound again.
    void bind(const QString& name, qint64 value);
    void bind(const QString& name, const QString& value);
    // Runs the statement with the values bound; false, with *error, on a database error.
    bool exec(QString* error);

    enum class Step { Row, End, Failed };
    // The next row into *record and its id into *id; End after the last one; Failed, with
    // *error naming the row or the database's reason, for a row that cannot be decoded or a
    // database error (*record then unchanged).
    Step next(ArchiveRecord* record, qint64* id, QString* error);
    // Lets the statement go, so that its reading ends before the transaction's does.
    void finish();

private:
    QSqlQuery query_;
};

} // namespace archive
