#include "archive/RowCursor.h"

#include "archive/StoredRow.h"
#include "archive/WriteTransaction.h"

#include <QSqlError>
#include <QVariant>

namespace archive {

RowCursor::RowCursor(const QSqlDatabase& db) : query_(db) { query_.setForwardOnly(true); }

bool RowCursor::prepare(const QString& sql, QString* error)
{
    if (query_.prepare(sql))
        return true;
    *error = WriteTransaction::ErrorText(query_.lastError().text());
    return false;
}

void RowCursor::bind(const QString& name, qint64 value) { query_.bindValue(name, value); }

void RowCursor::bind(const QString& name, const QString& value) { query_.bindValue(name, value); }

bool RowCursor::exec(QString* error)
{
    if (query_.exec())
        return true;
    *error = WriteTransaction::ErrorText(query_.lastError().text());
    return false;
}

RowCursor::Step RowCursor::next(ArchiveRecord* record, qint64* id, QString* error)
{
    if (!query_.next()) {
        if (!query_.lastError().isValid())
            return Step::End;
        *error = WriteTransaction::ErrorText(query_.lastError().text());
        return Step::Failed;
    }
    const QSqlQuery& q = query_;
    const StoredRow row{q.value(1), q.value(2), q.value(3), q.value(4), q.value(5),
                        q.value(6), q.value(7), q.value(8), q.value(9)};
    QString why;
    if (!row.decode(record, &why)) {
        *error = QStringLiteral("Archiv: Die Zeile %1 der Tabelle records ist beschädigt (%2).")
                     .arg(q.value(0).toLongLong())
                     .arg(why);
        return Step::Failed;
    }
    *id = q.value(0).toLongLong();
    return Step::Row;
}

void RowCursor::finish() { query_.finish(); }

} // namespace archive
