#include "archive/BalanceCheckpoints.h"

#include "archive/BookWrite.h"
#include "archive/FileCheckNote.h"
#include "archive/WriteTransaction.h"

#include <QDateTime>
#include <QSqlQuery>

namespace archive {

namespace {

QString monthKey(QDate month) { return month.toString(QStringLiteral("yyyy-MM")); }


// Store's transaction on `db`.
bool storeUnderGeneration(Archive& archive, QSqlDatabase db, std::int32_t ident, qint64 generation,
                          const BalanceCheckpoints::Balances& balances, QString* error)
{
    WriteTransaction transaction(db, archive.postgres());
    if (!transaction.started(error))
        return false;
    // SQLite holds the whole database already (BEGIN IMMEDIATE); on PostgreSQL a change that
    // has raised the generation and not yet committed holds its row.
    qint64 now = -1;
    if (!BookWrite::Read(db,
                         archive.postgres() ? QStringLiteral("SELECT generation FROM checkpoint_generation FOR UPDATE NOWAIT")
                                            : QStringLiteral("SELECT generation FROM checkpoint_generation"),
                         {}, [&](const QSqlQuery& q) {
                             now = q.value(0).toLongLong();
                             return true;
                         },
                         error))
        return false;
    if (now != generation)
        return false;
    // Under the write lock: whether the file is still as the last collection found it sound.
    const QString file = archive.postgres() ? QString() : db.databaseName();
    const QDateTime checkedWhole = archive.postgres() ? QDateTime() : FileCheckNote::CheckedWhole(file);
    for (const auto& [month, balance] : balances)
        if (!BookWrite::Exec(db,
                             {QStringLiteral("INSERT INTO balance_checkpoints (ident, month, balance) VALUES (:ident, "
                                             ":month, :balance) ON CONFLICT (ident, month) DO UPDATE SET balance = "
                                             "excluded.balance"),
                              {{QStringLiteral(":ident"), ident},
                               {QStringLiteral(":month"), monthKey(month)},
                               {QStringLiteral(":balance"), static_cast<qint64>(balance)}}},
                             error))
            return false;
    if (!transaction.commit(error))
        return false;
    // This program's own write through SQLite leaves a sound file sound: the next collection
    // need not read it whole for it. A note that cannot be written only costs that check.
    QString ignored;
    if (checkedWhole.isValid())
        FileCheckNote::Write(file, checkedWhole, &ignored);
    return true;
}

} // namespace

bool BalanceCheckpoints::Invalidate(QSqlDatabase db, std::optional<std::int32_t> ident, QDate from, QString* error)
{
    // The generation first: on PostgreSQL its row lock orders this change after a reader's
    // store that holds it, so the delete below also sees what that reader stored.
    if (!BookWrite::Exec(db, {QStringLiteral("UPDATE checkpoint_generation SET generation = generation + 1"), {}}, error))
        return false;
    QString sql = QStringLiteral("DELETE FROM balance_checkpoints WHERE 1 = 1");
    BookWrite::Bindings bindings;
    if (ident) {
        sql += QStringLiteral(" AND ident = :ident");
        bindings.emplace_back(QStringLiteral(":ident"), *ident);
    }
    if (from.isValid()) {
        sql += QStringLiteral(" AND month >= :month");
        bindings.emplace_back(QStringLiteral(":month"), monthKey(from));
    }
    return BookWrite::Exec(db, {sql, bindings}, error);
}

bool BalanceCheckpoints::Generation(Archive& archive, qint64* generation, QString* error)
{
    *generation = 0;
    return BookWrite::Read(archive, QStringLiteral("SELECT generation FROM checkpoint_generation"), {},
                           [&](const QSqlQuery& q) {
                               *generation = q.value(0).toLongLong();
                               return true;
                           },
                           error);
}

bool BalanceCheckpoints::Read(Archive& archive, std::int32_t ident, Balances* balances, QString* error)
{
    balances->clear();
    return BookWrite::Read(archive,
                           QStringLiteral("SELECT month, balance FROM balance_checkpoints WHERE ident = :ident ORDER BY month"),
                           {{QStringLiteral(":ident"), ident}}, [&](const QSqlQuery& q) {
                               const QDate month =
                                   QDate::fromString(q.value(0).toString() + QStringLiteral("-01"), Qt::ISODate);
                               // One that is not a month is passed over: the figures are made without it.
                               if (month.isValid())
                                   (*balances)[month] = q.value(1).toLongLong();
                               return true;
                           },
                           error);
}

bool BalanceCheckpoints::Store(Archive& archive, std::int32_t ident, qint64 generation, const Balances& balances,
                               QString* error)
{
    if (balances.empty())
        return true;
    QSqlDatabase db = QSqlDatabase::database(archive.connectionName(), false);
    // A reader does not wait for a writer: one that holds the database now is changing the
    // book, and what the reader made may be stale anyway (PostgreSQL: NOWAIT above).
    if (archive.postgres())
        return storeUnderGeneration(archive, db, ident, generation, balances, error);
    QSqlQuery timeout(db);
    const int waited = timeout.exec(QStringLiteral("PRAGMA busy_timeout")) && timeout.next() ? timeout.value(0).toInt() : -1;
    timeout.finish();
    QSqlQuery(db).exec(QStringLiteral("PRAGMA busy_timeout = 0"));
    const bool stored = storeUnderGeneration(archive, db, ident, generation, balances, error);
    if (waited >= 0)
        QSqlQuery(db).exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(waited));
    return stored;
}

} // namespace archive
