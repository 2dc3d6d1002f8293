#pragma once
// A statement that reads archive rows (a query over ArchiveQueries::Columns()), run and
// stepped through one row at a time, each row checked and decoded (RowDecoder). Nothing of a
// row is held after the next one is read. On SQLite the rows are read through SQLite's own
// interface on the connection's handle (SqliteHandle), each value straight into the decoder;
// elsewhere (PostgreSQL) through a forward-only QSqlQuery.
#include "archive/ArchiveRecord.h"
#include "archive/RowDecoder.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <array>
#include <functional>

struct sqlite3;
struct sqlite3_stmt;

namespace archive {

class RowCursor {
public:
    explicit RowCursor(const QSqlDatabase& db);
    ~RowCursor();
    RowCursor(const RowCursor&) = delete;
    RowCursor& operator=(const RowCursor&) = delete;

    // False, with *error the database's reason, when the statement cannot be prepared.
    bool prepare(const QString& sql, QString* error);
    // Values for the statement's named parameters (":ident"), kept until bound again.
    void bind(const QString& name, qint64 value);
    void bind(const QString& name, const QString& value);
    // Runs the statement with the values bound; false, with *error, on a database error.
    // (SQLite reports one at the first row: next() then fails.)
    bool exec(QString* error);

    enum class Step { Row, End, Failed };
    // The next row into *record and its id into *id; End after the last one; Failed, with
    // *error naming the row or the database's reason, for a row that cannot be decoded or a
    // database error (*record then unchanged).
    Step next(ArchiveRecord* record, qint64* id, QString* error);
    // Every row that is left, each into the same record (its buffers reused), to `visit`
    // with its id. True after the last row; false when `visit` returns false (*error as it
    // was) or a row fails as next() fails.
    bool each(const std::function<bool(const ArchiveRecord& record, qint64 id)>& visit, QString* error);
    // Lets the statement go, so that its reading ends before the transaction's does.
    void finish();

    // What every reader says of a row it cannot take: "Archiv: Die Zeile ID der Tabelle
    // records ist beschädigt (WHY)." (WHY: "Spalte start").
    static QString DamagedText(qint64 id, const QString& why);

private:
    Step nextOfSqlite(ArchiveRecord* record, qint64* id, QString* error);
    Step nextOfQuery(ArchiveRecord* record, qint64* id, QString* error);
    Step damaged(qint64 id, const QString& why, QString* error) const;

    sqlite3* sqlite_ = nullptr; // null: through query_
    sqlite3_stmt* statement_ = nullptr;
    QSqlQuery query_;
    RowDecoder decoder_;
    std::array<QByteArray, 9> bytes_; // the texts of query_'s row
};

} // namespace archive
