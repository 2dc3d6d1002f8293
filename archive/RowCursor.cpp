/*
 * Runs an archive row query and hands back its rows one at a time, all decoded by one RowDecoder
 * so that texts repeating from row to row are shared. When SqliteHandle gives a usable handle,
 * every method works on statement_ through SQLite's C interface; otherwise each works on the
 * forward-only query_, and statement_ stays null. A caller prepares, binds each parameter, runs
 * exec, then calls next or each until End or Failed.
 */
#include "archive/RowCursor.h"

#include "archive/SqliteHandle.h"
#include "archive/StoredRow.h"
#include "archive/WriteTransaction.h"

#include <QSqlError>
#include <QVariant>

#include <sqlite3.h>

namespace archive {

namespace {

// Column `c` of the statement's current row as SQLite holds it.
StoredValue valueOf(sqlite3_stmt* statement, int c)
{
    using Type = StoredValue::Type;
    // Only the storage class is read: a real or blob column becomes a typed value without content,
    // which every decoder check rejects.
    switch (sqlite3_column_type(statement, c)) {
    case SQLITE_INTEGER:
        return StoredValue::Integer(sqlite3_column_int64(statement, c));
    case SQLITE_FLOAT:
        return StoredValue::Of(Type::Real);
    case SQLITE_TEXT: {
        // These bytes belong to SQLite and last only until the next step or reset; RowDecoder
        // copies the texts it keeps before next() steps again.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
        return StoredValue::Text(std::string_view(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, c))));
    }
    case SQLITE_BLOB:
        return StoredValue::Of(Type::Bytes);
    default:
        return {};
    }
}

} // namespace

RowCursor::RowCursor(const QSqlDatabase& db) : sqlite_(SqliteHandle::Of(db)), query_(db)
{
    query_.setForwardOnly(true);
}

// Finalizing a null statement does nothing, which covers the Qt path and a failed prepare.
RowCursor::~RowCursor() { sqlite3_finalize(statement_); }

bool RowCursor::prepare(const QString& sql, QString* error)
{
    if (sqlite_) {
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(sqlite_, text.constData(), static_cast<int>(text.size()), &statement_, nullptr) ==
            SQLITE_OK)
            return true;
        *error = WriteTransaction::ErrorText(QString::fromUtf8(sqlite3_errmsg(sqlite_)));
        return false;
    }
    if (query_.prepare(sql))
        return true;
    *error = WriteTransaction::ErrorText(query_.lastError().text());
    return false;
}

void RowCursor::bind(const QString& name, qint64 value)
{
    if (!sqlite_) {
        query_.bindValue(name, value);
        return;
    }
    // SQLite refuses to bind on a statement that was stepped and not reset; values bound before
    // survive a reset.
    sqlite3_reset(statement_);
    sqlite3_bind_int64(statement_, sqlite3_bind_parameter_index(statement_, name.toUtf8().constData()), value);
}

void RowCursor::bind(const QString& name, const QString& value)
{
    if (!sqlite_) {
        query_.bindValue(name, value);
        return;
    }
    sqlite3_reset(statement_);
    const QByteArray text = value.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since text is gone when this method returns.
    sqlite3_bind_text(statement_, sqlite3_bind_parameter_index(statement_, name.toUtf8().constData()),
                      text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

bool RowCursor::exec(QString* error)
{
    if (sqlite_) {
        // Nothing runs before the first sqlite3_step; the reset makes stepping start at the first
        // row with the current bindings.
        sqlite3_reset(statement_);
        return true;
    }
    if (query_.exec())
        return true;
    *error = WriteTransaction::ErrorText(query_.lastError().text());
    return false;
}

RowCursor::Step RowCursor::next(ArchiveRecord* record, qint64* id, QString* error)
{
    return sqlite_ ? nextOfSqlite(record, id, error) : nextOfQuery(record, id, error);
}

bool RowCursor::each(const std::function<bool(const ArchiveRecord& record, qint64 id)>& visit, QString* error)
{
    ArchiveRecord record;
    for (;;) {
        qint64 id = 0;
        const Step step = next(&record, &id, error);
        if (step != Step::Row)
            return step == Step::End;
        if (!visit(record, id))
            return false;
    }
}

RowCursor::Step RowCursor::nextOfSqlite(ArchiveRecord* record, qint64* id, QString* error)
{
    const int step = sqlite3_step(statement_);
    if (step == SQLITE_DONE)
        return Step::End;
    if (step != SQLITE_ROW) {
        *error = WriteTransaction::ErrorText(QString::fromUtf8(sqlite3_errmsg(sqlite_)));
        // Reset after a failed step so that the statement can be bound and run again.
        sqlite3_reset(statement_);
        return Step::Failed;
    }
    RowDecoder::Columns columns;
    for (int c = 0; c < static_cast<int>(columns.size()); ++c)
        columns[static_cast<std::size_t>(c)] = valueOf(statement_, c + 1);
    const qint64 rowId = sqlite3_column_int64(statement_, 0);
    QString why;
    if (!decoder_.decode(columns, record, &why))
        return damaged(rowId, why, error);
    *id = rowId;
    return Step::Row;
}

RowCursor::Step RowCursor::nextOfQuery(ArchiveRecord* record, qint64* id, QString* error)
{
    if (!query_.next()) {
        // QSqlQuery::next() also returns false past the last row; only a set error tells a failure
        // apart.
        if (!query_.lastError().isValid())
            return Step::End;
        *error = WriteTransaction::ErrorText(query_.lastError().text());
        return Step::Failed;
    }
    RowDecoder::Columns columns;
    for (int c = 0; c < static_cast<int>(columns.size()); ++c)
        columns[static_cast<std::size_t>(c)] = StoredRow::ValueOf(query_.value(c + 1), &bytes_[static_cast<std::size_t>(c)]);
    const qint64 rowId = query_.value(0).toLongLong();
    QString why;
    if (!decoder_.decode(columns, record, &why))
        return damaged(rowId, why, error);
    *id = rowId;
    return Step::Row;
}

QString RowCursor::DamagedText(qint64 id, const QString& why)
{
    return QStringLiteral("Archiv: Die Zeile %1 der Tabelle records ist beschädigt (%2).").arg(id).arg(why);
}

RowCursor::Step RowCursor::damaged(qint64 id, const QString& why, QString* error) const
{
    *error = DamagedText(id, why);
    return Step::Failed;
}

void RowCursor::finish()
{
    if (sqlite_)
        sqlite3_reset(statement_);
    else
        query_.finish();
}

} // namespace archive
