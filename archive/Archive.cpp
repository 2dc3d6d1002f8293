// The archive's connection: opening (and migrating) it, its integrity check (whole, or
// skipped for a file as the last collection left it), the names of the idents.
#include "archive/Archive.h"

#include "archive/ArchiveSchema.h"
#include "archive/BookWrite.h"
#include "archive/DatabaseAddress.h"
#include "archive/FileCheckNote.h"
#include "archive/SqliteDriver.h"
#include "archive/WriteTransaction.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <atomic>

namespace archive {

namespace {

QString sqlError(const QSqlError& e) { return WriteTransaction::ErrorText(e.text()); }

} // namespace

// Each Archive gets its own Qt SQL connection name. The atomic counter keeps the names distinct
// even when archives are built on several threads, so the first is "hl_archive_0", the next
// "hl_archive_1", and two archives never share a connection.
Archive::Archive()
{
    static std::atomic<int> next{0};
    connection_ = QStringLiteral("hl_archive_%1").arg(next++);
}

Archive::~Archive()
{
    {
        // The handle lives in its own scope so that it is gone before removeDatabase. Qt warns
        // about a connection still in use while a QSqlDatabase copy of it exists. Passing false
        // looks the connection up without opening it.
        QSqlDatabase db = QSqlDatabase::database(connection_, false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(connection_);
}

// An empty address means SQLite and is always accepted. Otherwise the address is parsed only to
// validate it and is then discarded.
bool Archive::CheckAddress(const QString& database, QString* error)
{
    DatabaseAddress address;
    return database.isEmpty() || DatabaseAddress::Parse(database, &address, error);
}

bool Archive::open(const QString& folder, const QString& database, QString* error)
{
    DatabaseAddress address;
    if (!database.isEmpty() && !DatabaseAddress::Parse(database, &address, error))
        return false;
    // Whether the archive is PostgreSQL is decided by whether an address was given at all.
    postgres_ = !database.isEmpty();
    const QString driver = postgres_ ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE");
    // For SQLite, SqliteDriver's connection is tried first. An invalid result, like the default
    // handle used for PostgreSQL, falls through to Qt's own driver plugin.
    QSqlDatabase db = postgres_ ? QSqlDatabase() : SqliteDriver::AddDatabase(connection_);
    if (!db.isValid()) {
        // A missing plugin is reported with the Debian package that provides it, not as a failed
        // open.
        if (!QSqlDatabase::isDriverAvailable(driver)) {
            *error = QStringLiteral("Archiv: Der Qt-Datenbanktreiber %1 fehlt (Debian-Paket %2).")
                         .arg(driver, postgres_ ? QStringLiteral("libqt6sql6-psql") : QStringLiteral("libqt6sql6-sqlite"));
            return false;
        }
        db = QSqlDatabase::addDatabase(driver, connection_);
    }
    if (postgres_) {
        db.setHostName(address.host);
        // A port of -1 means the address named none, and the driver's default port is kept.
        if (address.port != -1)
            db.setPort(address.port);
        db.setUserName(address.user);
        db.setPassword(address.password);
        db.setDatabaseName(address.name);
        db.setConnectOptions(address.connectOptions());
    } else {
        const QString file = QDir(folder).filePath(FileName());
        // A folder with the file's name is refused with its own message before SQLite tries to
        // open it.
        if (QFileInfo(file).isDir()) {
            *error = QStringLiteral("Archiv: %1 ist ein Ordner.").arg(QDir::toNativeSeparators(file));
            return false;
        }
        db.setDatabaseName(file);
        // Another collection writing at the same time is waited for, not failed.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=30000"));
    }
    if (!db.open()) {
        *error = sqlError(db.lastError());
        return false;
    }
    // The tables are created or migrated only once the connection is open.
    return ArchiveSchema::Prepare(db, postgres_, error);
}

qint64 Archive::dataVersion()
{
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    return q.exec(QStringLiteral("PRAGMA data_version")) && q.next() ? q.value(0).toLongLong() : -1;
}

bool Archive::check(QString* error)
{
    // Reset first, so that a failed check leaves noteCollected() with nothing to note.
    soundVersion_ = -1;
    if (postgres_)
        return true; // the server keeps its own files sound
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    // Taken before the check reads, so that a commit of another connection while it reads
    // shows as a change.
    const qint64 version = dataVersion();
    const QDateTime started = QDateTime::currentDateTime();
    QSqlQuery q(db);
    QStringList problems;
    if (!q.exec(QStringLiteral("PRAGMA quick_check"))) {
        problems << q.lastError().text().trimmed();
    } else {
        while (q.next())
            problems << q.value(0).toString();
        if (q.lastError().isValid())
            problems << q.lastError().text().trimmed();
    }
    q.finish();
    // The file counts as sound only when the single row is "ok". Anything else, including no rows
    // at all, counts as damage.
    if (problems == QStringList{QStringLiteral("ok")}) {
        soundVersion_ = version;
        checkedWhole_ = started;
        QString ignored; // without a note the next collection checks the whole file again
        noteCollected(&ignored);
        return true;
    }
    // Without a note, the next checkBeforeCollecting() checks the whole file again.
    FileCheckNote::Remove(db.databaseName());
    // At most three problems are shown: five problems become the first three and "…".
    if (problems.size() > 3)
        problems = problems.mid(0, 3) << QStringLiteral("…");
    *error = QStringLiteral("Archiv: Die Archivdatei %1 ist beschädigt (%2); in sie wird nichts geschrieben. "
                            "Abhilfe: eine Sicherung der Datei zurückspielen, oder sie retten mit "
                            "sqlite3 %3 \".recover\" | sqlite3 neu.sqlite und neu.sqlite an ihre Stelle setzen.")
                 .arg(QDir::toNativeSeparators(db.databaseName()), problems.join(QStringLiteral("; ")), FileName());
    return false;
}

bool Archive::checkBeforeCollecting(QString* error, const QDateTime& now)
{
    if (postgres_)
        return true;
    const QString file = QSqlDatabase::database(connection_, false).databaseName();
    // data_version first: a commit of another connection after the file was compared with
    // its note shows as a change when the collection notes the file.
    const qint64 version = dataVersion();
    const QDateTime checked = FileCheckNote::CheckedWhole(file);
    // A whole check runs when the version cannot be read, there is no note, the note lies in the
    // future (the clock went back), or the note is kFullCheckDays or more old. For example, a note
    // from day 1 checked on day 8 is 7 days old.
    if (version < 0 || !checked.isValid() || checked > now || checked.daysTo(now) >= FileCheckNote::kFullCheckDays)
        return check(error);
    soundVersion_ = version;
    // The note's time is kept, not now. Each skipped check then carries the last whole check
    // forward, so the file is still read whole once the days have passed.
    checkedWhole_ = checked;
    return true;
}

bool Archive::noteCollected(QString* error)
{
    // Nothing is noted after no sound check, or for PostgreSQL, where check() leaves soundVersion_
    // at -1.
    if (postgres_ || soundVersion_ < 0)
        return true;
    const QString file = QSqlDatabase::database(connection_, false).databaseName();
    // data_version changes only for commits of other connections, so this collection's own writes
    // keep it equal.
    if (dataVersion() != soundVersion_) {
        // Another connection wrote to the file: what it wrote was not checked.
        soundVersion_ = -1;
        return FileCheckNote::Remove(file);
    }
    return FileCheckNote::Write(file, checkedWhole_, error);
}

bool Archive::setName(std::int32_t ident, const QString& name, QString* error)
{
    const QString trimmed = name.trimmed();
    // The length is taken after trimming. It counts QChar units, so a character outside the Basic
    // Multilingual Plane counts as two.
    if (trimmed.size() > kNameLength) {
        *error = QStringLiteral("Archiv: Ein Name hat höchstens %1 Zeichen.").arg(kNameLength);
        return false;
    }
    if (std::any_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c.category() == QChar::Other_Control; })) {
        *error = QStringLiteral("Archiv: Ein Name darf keine Steuerzeichen (Tabulator, Zeilenumbruch ...) enthalten.");
        return false;
    }
    // A right-to-left mark or a zero-width character would make a name look like another.
    if (std::any_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c.category() == QChar::Other_Format; })) {
        *error = QStringLiteral("Archiv: Ein Name darf keine unsichtbaren Formatzeichen (Schreibrichtung, Zeichen "
                                "ohne Breite ...) enthalten.");
        return false;
    }
    LogLine log;
    log.action = QStringLiteral("Name");
    log.ident = ident;
    log.newValue = trimmed;
    // An empty name deletes the ident's row; any other name is upserted. ON CONFLICT keeps one row
    // per ident either way.
    const BookWrite::Statement statement{
        trimmed.isEmpty() ? QStringLiteral("DELETE FROM persons WHERE ident = :ident")
                          : QStringLiteral("INSERT INTO persons (ident, name) VALUES (:ident, :name) "
                                           "ON CONFLICT (ident) DO UPDATE SET name = excluded.name"),
        trimmed.isEmpty() ? BookWrite::Bindings{{QStringLiteral(":ident"), ident}}
                          : BookWrite::Bindings{{QStringLiteral(":ident"), ident}, {QStringLiteral(":name"), trimmed}}};
    // The callback fills the log's old value from the name row it reads.
    return BookWrite::Run(*this, {statement}, log, error, [ident](QSqlDatabase db, LogLine* line, QString* error) {
        return BookWrite::Read(db, QStringLiteral("SELECT name FROM persons WHERE ident = :ident"),
                               {{QStringLiteral(":ident"), ident}}, [&](const QSqlQuery& q) {
                                   line->oldValue = q.value(0).toString();
                                   return true;
                               }, error);
    });
}

bool Archive::names(std::map<std::int32_t, QString>* names, QString* error)
{
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT ident, name FROM persons ORDER BY ident"))) {
        *error = sqlError(q.lastError());
        return false;
    }
    // The map is cleared only after the query ran. A failure while stepping through the rows
    // leaves it partly filled.
    names->clear();
    while (q.next())
        (*names)[static_cast<std::int32_t>(q.value(0).toLongLong())] = q.value(1).toString();
    if (q.lastError().isValid()) {
        *error = sqlError(q.lastError());
        return false;
    }
    return true;
}

} // namespace archive
