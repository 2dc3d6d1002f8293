/*
 * Begins a write transaction when constructed and rolls it back in the destructor unless commit()
 * was reached: on PostgreSQL through QSqlDatabase's transaction calls, on SQLite by running BEGIN
 * IMMEDIATE, COMMIT and ROLLBACK as plain statements. A failed start is kept in startError_ and
 * handed out by started(), so a caller checks started() before writing. commit() clears open_
 * before trying, so the destructor never rolls back a second time, and a failed commit rolls back
 * by itself. Every error passed to a caller goes through ErrorText.
 */
#include "archive/WriteTransaction.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace archive {

// Entries are tried from top to bottom, case-insensitively, and the first substring found wins.
// For example, "database is locked Unable to fetch row" gives "Archiv: Ein anderes Programm hält
// das Archiv gesperrt; … (database is locked Unable to fetch row)".
QString WriteTransaction::ErrorText(const QString& driverText)
{
    // The drivers' texts (SQLite's sqlite3_errstr, libpq's messages) as Qt hands them on,
    // with a statement's text after them; the first that matches says what it means.
    static const struct {
        const char* driverWords;
        const char* meaning;
    } kMeanings[] = {
        {"database is locked", "Ein anderes Programm hält das Archiv gesperrt; bitte später noch einmal versuchen."},
        {"database table is locked", "Ein anderes Programm hält das Archiv gesperrt; bitte später noch einmal versuchen."},
        {"readonly database", "In das Archiv darf nicht geschrieben werden; bitte die Rechte der Archivdatei und "
                              "ihres Ordners prüfen."},
        {"database or disk is full", "Der Datenträger des Archivs ist voll; bitte Platz schaffen und noch einmal "
                                     "versuchen."},
        {"disk I/O error", "Beim Lesen oder Schreiben der Archivdatei hat der Datenträger einen Fehler gemeldet."},
        {"file is not a database", "Die Archivdatei ist keine Datenbank oder beschädigt; bitte eine Sicherung "
                                   "zurückspielen."},
        {"malformed", "Die Archivdatei ist beschädigt; bitte eine Sicherung zurückspielen."},
        {"unable to open database file", "Die Archivdatei kann nicht geöffnet werden; bitte den Ordner und seine "
                                         "Rechte prüfen."},
        {"no such table", "Eine Tabelle des Archivs fehlt; das Archiv ist beschädigt. Bitte eine Sicherung "
                          "zurückspielen."},
        {"no such column", "Eine Spalte des Archivs fehlt; das Archiv ist beschädigt. Bitte eine Sicherung "
                           "zurückspielen."},
        {"already exists", "Das Archiv enthält eine Tabelle, die es in seiner Version nicht haben dürfte; es ist "
                           "beschädigt. Bitte eine Sicherung zurückspielen."},
        {"password authentication failed", "Der Datenbankserver hat die Anmeldung abgelehnt: Benutzer oder Passwort "
                                           "falsch."},
        {"no password supplied", "Der Datenbankserver verlangt ein Passwort: bitte in ~/.pgpass oder PGPASSWORD "
                                 "angeben."},
        {"does not exist", "Den Benutzer oder die Datenbank gibt es auf dem Datenbankserver nicht."},
        {"could not connect", "Der Datenbankserver ist nicht erreichbar; bitte Adresse und Port prüfen."},
        {"Connection refused", "Der Datenbankserver ist nicht erreichbar; bitte Adresse und Port prüfen."},
        {"could not translate host name", "Den Namen des Datenbankservers gibt es nicht; bitte die Adresse prüfen."},
        {"server closed the connection", "Der Datenbankserver hat die Verbindung beendet."},
        {"connection to server", "Der Datenbankserver ist nicht erreichbar; bitte Adresse und Port prüfen."},
    };
    const QString text = driverText.trimmed();
    // An empty or whitespace-only text gets the general sentence, with no empty brackets.
    if (text.isEmpty())
        return QStringLiteral("Archiv: Datenbankfehler.");
    for (const auto& m : kMeanings)
        if (text.contains(QLatin1String(m.driverWords), Qt::CaseInsensitive))
            return QStringLiteral("Archiv: %1 (%2)").arg(QString::fromUtf8(m.meaning), text);
    // Unknown errors still carry the driver's words, so nothing is lost.
    return QStringLiteral("Archiv: Datenbankfehler (%1)").arg(text);
}

WriteTransaction::WriteTransaction(QSqlDatabase db, bool postgres) : db_(std::move(db)), postgres_(postgres)
{
    if (postgres_) {
        // open_ is what the destructor and started() go by, so it must reflect whether the begin
        // succeeded.
        open_ = db_.transaction();
        if (!open_)
            startError_ = ErrorText(db_.lastError().text());
    } else {
        // When BEGIN IMMEDIATE fails, exec has already written its reason into startError_ for
        // started() to return.
        open_ = exec(QStringLiteral("BEGIN IMMEDIATE"), &startError_);
    }
}

WriteTransaction::~WriteTransaction()
{
    // Nothing was begun, or commit() has already ended it: there is nothing to roll back.
    if (!open_)
        return;
    if (postgres_) {
        db_.rollback();
    } else {
        // A destructor cannot report anything, so the rollback's error is dropped.
        QString ignored;
        exec(QStringLiteral("ROLLBACK"), &ignored);
    }
}

// Uses a fresh QSqlQuery on the same connection for each statement; on failure, *error gets the
// user text, so `error` must not be null.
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
    // *error is written only on failure and is left untouched otherwise.
    if (!open_)
        *error = startError_;
    return open_;
}

// pg_advisory_xact_lock takes two integers: `key` and the server's hashtext of `name`. Two names
// with the same hash share one lock, which only makes them wait for each other.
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
    // Cleared first, so that whatever happens below, the destructor issues no further rollback.
    open_ = false;
    if (postgres_) {
        if (db_.commit())
            return true;
        *error = ErrorText(db_.lastError().text());
        // Ends the transaction the failed commit left on the connection, since the destructor will
        // no longer do so.
        db_.rollback();
        return false;
    }
    if (exec(QStringLiteral("COMMIT"), error))
        return true;
    // A failed COMMIT can leave SQLite's transaction active. The rollback's own error is dropped,
    // so *error keeps the commit's reason.
    QString ignored;
    exec(QStringLiteral("ROLLBACK"), &ignored);
    return false;
}

} // namespace archive
