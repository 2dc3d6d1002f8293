/*
 * Carries out changes of the book and the single queries they are made of. Transact opens a
 * WriteTransaction on the archive's connection, takes the book's lock, runs the body and commits
 * only when the body returns true. RunMade builds on it: the guard runs first, then the statements
 * made by `make` go one by one through Exec, and the log line is appended last, all in that one
 * transaction. Run is RunMade with a statement list fixed beforehand. Read and Exec report a
 * driver error as the text from WriteTransaction::ErrorText.
 */
#include "archive/BookWrite.h"

#include "archive/BookLog.h"
#include "archive/WriteTransaction.h"

#include <QSqlError>

#include <algorithm>

namespace archive {

namespace {

constexpr int kBookLock = 0x484D; // the advisory lock key of the book's changes

} // namespace

bool BookWrite::Exec(QSqlDatabase db, const Statement& statement, QString* error, int* changed, QVariant* insertedId)
{
    QSqlQuery q(db);
    if (!q.prepare(statement.sql)) {
        *error = WriteTransaction::ErrorText(q.lastError().text());
        return false;
    }
    for (const auto& [name, value] : statement.bindings)
        q.bindValue(name, value);
    if (!q.exec()) {
        *error = WriteTransaction::ErrorText(q.lastError().text());
        return false;
    }
    // numRowsAffected gives -1 when the count is unknown, and clamping to 0 keeps the sum over
    // several statements to known counts; it adds, so the caller starts *changed at zero.
    if (changed)
        *changed += std::max(q.numRowsAffected(), 0);
    if (insertedId) {
        // RETURNING id on PostgreSQL, the driver's last insert id on SQLite.
        *insertedId = q.next() ? q.value(0) : q.lastInsertId();
    }
    return true;
}

bool BookWrite::Run(Archive& archive, const std::vector<Statement>& statements, LogLine log, QString* error,
                    const Guard& guard, int* changed)
{
    // The lambda ignores the database and log line: the statements were fixed before the
    // transaction and are only copied in.
    return RunMade(archive, [&](QSqlDatabase, std::vector<Statement>* made, LogLine*, QString*) {
        *made = statements;
        return true;
    }, std::move(log), error, guard, changed);
}

bool BookWrite::Transact(Archive& archive, const Body& body, QString* error)
{
    QSqlDatabase db = QSqlDatabase::database(archive.connectionName(), false);
    WriteTransaction transaction(db, archive.postgres());
    // Both must succeed before the body runs; either failing returns false with *error filled by
    // the transaction.
    if (!transaction.started(error) || !transaction.lockKey(kBookLock, QStringLiteral("book"), error))
        return false;
    // The commit is reached only when the body returned true; otherwise the transaction leaves
    // this scope without commit.
    return body(db, transaction, error) && transaction.commit(error);
}

bool BookWrite::RunMade(Archive& archive, const Make& make, LogLine log, QString* error, const Guard& guard,
                        int* changed)
{
    return Transact(archive, [&](QSqlDatabase db, WriteTransaction& transaction, QString* error) {
        // The guard runs inside the lock before any statement, so what it reads is read under the
        // book's lock; it may fill the log line's old value, which is why the line is appended
        // only at the end.
        if (guard && !guard(db, &log, error))
            return false;
        std::vector<Statement> statements;
        if (!make(db, &statements, &log, error))
            return false;
        // The first failing statement stops the loop and refuses the commit; the statements before
        // it ran in the same uncommitted transaction.
        for (const Statement& statement : statements)
            if (!Exec(db, statement, error, changed))
                return false;
        // An empty action means a change without a log line; otherwise the line is appended in
        // this transaction, so a failed append refuses the whole change.
        return log.action.isEmpty() || BookLog::Append(db, transaction, std::move(log), error);
    }, error);
}

bool BookWrite::Read(QSqlDatabase db, const QString& sql, const Bindings& bindings,
                     const std::function<bool(const QSqlQuery&)>& row, QString* error)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        *error = WriteTransaction::ErrorText(q.lastError().text());
        return false;
    }
    for (const auto& [name, value] : bindings)
        q.bindValue(name, value);
    if (!q.exec()) {
        *error = WriteTransaction::ErrorText(q.lastError().text());
        return false;
    }
    // A false from `row` returns false at once without touching *error, which `row` sets itself;
    // the check after the loop catches an error while fetching.
    while (q.next())
        if (!row(q))
            return false;
    if (q.lastError().isValid()) {
        *error = WriteTransaction::ErrorText(q.lastError().text());
        return false;
    }
    return true;
}

bool BookWrite::Read(Archive& archive, const QString& sql, const Bindings& bindings,
                     const std::function<bool(const QSqlQuery&)>& row, QString* error)
{
    return Read(QSqlDatabase::database(archive.connectionName(), false), sql, bindings, row, error);
}

} // namespace archive
