#pragma once
// A change of the book: its statements in one write transaction that first takes the book's
// lock (on PostgreSQL an advisory lock, so that two PCs changing the book at once take turns;
// on SQLite the write lock of BEGIN IMMEDIATE is it), then checks what must hold (`guard`:
// a closed month it would touch refuses it), then writes, then its log line (BookLog).
#include "archive/Archive.h"
#include "archive/LogLine.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <functional>
#include <utility>
#include <vector>

namespace archive {

class WriteTransaction;

class BookWrite {
public:
    using Bindings = std::vector<std::pair<QString, QVariant>>;
    struct Statement {
        QString sql;
        Bindings bindings;
    };
    // Runs inside the transaction before the statements: false, with *error, refuses the
    // change. It may fill the log line's old value.
    using Guard = std::function<bool(QSqlDatabase db, LogLine* log, QString* error)>;

    // The change: `statements` in order, *changed (when given) the rows they touched, `log`
    // appended when its action is not empty. False with *error (German) when refused or on a
    // database error; nothing is then changed.
    static bool Run(Archive& archive, const std::vector<Statement>& statements, LogLine log, QString* error,
                    const Guard& guard = {}, int* changed = nullptr);
    // The same with the statements made inside the transaction, after the guard, by `make`
    // (which may read what the guard read).
    using Make = std::function<bool(QSqlDatabase db, std::vector<Statement>* statements, LogLine* log, QString* error)>;
    static bool RunMade(Archive& archive, const Make& make, LogLine log, QString* error, const Guard& guard = {},
                        int* changed = nullptr);

    // The most general change: `body` inside the locked transaction, free to read, write and
    // append log lines (BookLog::Append); committed when it returns true.
    using Body = std::function<bool(QSqlDatabase db, WriteTransaction& transaction, QString* error)>;
    static bool Transact(Archive& archive, const Body& body, QString* error);

    // Runs a reading query on `db` and hands each row to `row` (false: stop, *error set by it).
    static bool Read(QSqlDatabase db, const QString& sql, const Bindings& bindings,
                     const std::function<bool(const QSqlQuery&)>& row, QString* error);
    // The same on the archive's connection.
    static bool Read(Archive& archive, const QString& sql, const Bindings& bindings,
                     const std::function<bool(const QSqlQuery&)>& row, QString* error);
    // Runs one statement on `db`; false with *error.
    static bool Exec(QSqlDatabase db, const Statement& statement, QString* error, int* changed = nullptr,
                     QVariant* insertedId = nullptr);
};

} // namespace archive
