#pragma once
// A transaction that writes, rolled back unless committed. On SQLite it takes the write lock
// at its start (BEGIN IMMEDIATE): a second writer waits there for the busy time-out instead
// of failing later with "database is locked" when it first writes. On PostgreSQL the rows
// lock themselves; what must be serialised besides takes an advisory lock (lockKey).
#include <QSqlDatabase>
#include <QString>

namespace archive {

class WriteTransaction {
public:
    WriteTransaction(QSqlDatabase db, bool postgres);
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

    // False, with *error the database's reason, when the transaction could not be begun.
    bool started(QString* error) const;
    // PostgreSQL: waits for the advisory lock (`key`, `name`'s hash) until the transaction
    // ends; SQLite: nothing to do, the whole database is locked already.
    bool lockKey(int key, const QString& name, QString* error);
    bool commit(QString* error);

    // The text for the user of a database error: "Archiv: ", a German sentence saying what
    // happened and what to do for the errors a user can meet (locked, read-only, disk full,
    // damaged file or tables, a server that cannot be reached or refuses the login), then the
    // driver's own words in brackets for whoever looks further.
    static QString ErrorText(const QString& driverText);

private:
    bool exec(const QString& statement, QString* error);

    QSqlDatabase db_;
    bool postgres_;
    bool open_ = false;
    QString startError_;
};

} // namespace archive
