#include "archive/WriteTransaction.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace archive {

QString WriteTransaction::ErrorText(const QString& driverText)
{
    const QString text = driverText.trimmed();
    return QStringLiteral("Archiv: ") + (text.isEmpty() ? QStringLiteral("Datenbankfehler") : text);
}

WriteTransaction::WriteTransaction(QSqlDatabase db, bool postgres) : db_(std::move(db)), postgres_(postgres)
{
    if (postgres_) {
        open_ = db_.transaction();
        if (!open_)
            startError_ = ErrorText(db_.lastError().text());
    } else {
        open_ = exec(QStringLiteral("BEGIN IMMEDIATE"), &startError_);
    }
}

WriteTransaction::~WriteTransaction()
{
    if (!open_)
        return;
    if (postgres_) {
        db_.rollback();
    } else {
        QString ignored;
        exec(QStringLiteral("ROLLBACK"), &ignored);
    }
}

bool WriteTransaction::exec(const QString& statement, QString* error)
{
    QSqlQuery query(db_);
    if (query.exec(statement))
        return true;
    *error = ErrorText(query.lastError().text());
    return false;
}

bool WriteTransaction::started(QString* error) const
{
    if (!open_)
        *error = startError_;
    return open_;
}

bool WriteTransaction::lockKey(int key, const QString& name, QString* error)
{
    if (!postgres_)
        return true;
    QSqlQuery query(db_);
    query.prepare(QStringLiteral("SELECT pg_advisory_xact_lock(:key, hashtext(:name))"));
    query.bindValue(QStringLiteral(":key"), key);
    query.bindValue(QStringLiteral(":name"), name);
    if (query.exec())
        return true;
    *error = ErrorText(query.lastError().text());
    return false;
}

bool WriteTransaction::commit(QString* error)
{
    open_ = false;
    if (postgres_) {
        if (db_.commit())
            return true;
        *error = ErrorText(db_.lastError().text());
        db_.rollback();
        return false;
    }
    if (exec(QStringLiteral("COMMIT"), error))
        return true;
    QString ignored;
    exec(QStringLiteral("ROLLBACK"), &ignored);
    return false;
}

} // namespace archive
