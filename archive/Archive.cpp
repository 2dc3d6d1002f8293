#include "archive/Archive.h"

#include "readout/core/ExportFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSysInfo>
#include <QUrl>
#include <QUrlQuery>
#include <QVariant>

#include <atomic>

namespace archive {

namespace {

QString sqlError(const QSqlError& e)
{
    const QString text = e.text().trimmed();
    return QStringLiteral("Archiv: ") + (text.isEmpty() ? QStringLiteral("Datenbankfehler") : text);
}

// A transaction that is rolled back unless committed.
class Transaction {
public:
    explicit Transaction(QSqlDatabase db) : db_(std::move(db)) { open_ = db_.transaction(); }
    ~Transaction()
    {
        if (open_)
            db_.rollback();
    }
    bool started() const { return open_; }
    bool commit()
    {
        open_ = false;
        return db_.commit();
    }

private:
    QSqlDatabase db_;
    bool open_;
};

} // namespace

Archive::Archive()
{
    static std::atomic<int> next{0};
    connection_ = QStringLiteral("hl_archive_%1").arg(next++);
}

Archive::~Archive()
{
    {
        QSqlDatabase db = QSqlDatabase::database(connection_, false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(connection_);
}

bool Archive::exec(const QString& statement, QString* error)
{
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    if (query.exec(statement))
        return true;
    *error = sqlError(query.lastError());
    return false;
}

bool Archive::open(const QString& folder, const QString& database, QString* error)
{
    QString driver = QStringLiteral("QSQLITE");
    QUrl url;
    if (!database.isEmpty()) {
        url = QUrl(database, QUrl::StrictMode);
        if (!url.isValid() || (url.scheme() != QLatin1String("postgresql") && url.scheme() != QLatin1String("postgres")) ||
            url.path().size() < 2) {
            *error = QStringLiteral("Archiv: --database erwartet postgresql://[BENUTZER[:PASSWORT]@][HOST][:PORT]/NAME, "
                                    "nicht \"%1\"").arg(database);
            return false;
        }
        driver = QStringLiteral("QPSQL");
        postgres_ = true;
    }
    if (!QSqlDatabase::isDriverAvailable(driver)) {
        *error = QStringLiteral("Archiv: Der Qt-Datenbanktreiber %1 fehlt (Debian-Paket %2).")
                     .arg(driver, postgres_ ? QStringLiteral("libqt6sql6-psql") : QStringLiteral("libqt6sql6-sqlite"));
        return false;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(driver, connection_);
    if (postgres_) {
        const QString socketFolder = QUrlQuery(url).queryItemValue(QStringLiteral("host"), QUrl::FullyDecoded);
        db.setHostName(socketFolder.isEmpty() ? url.host() : socketFolder);
        if (url.port() != -1)
            db.setPort(url.port());
        db.setUserName(url.userName(QUrl::FullyDecoded));
        db.setPassword(url.password(QUrl::FullyDecoded));
        db.setDatabaseName(url.path(QUrl::FullyDecoded).mid(1));
    } else {
        const QString file = QDir(folder).filePath(FileName());
        if (QFileInfo(file).isDir()) {
            *error = QStringLiteral("Archiv: %1 ist ein Ordner.").arg(QDir::toNativeSeparators(file));
            return false;
        }
        db.setDatabaseName(file);
        // Another collection writing at the same time is waited for, not failed.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    }
    if (!db.open()) {
        *error = sqlError(db.lastError());
        return false;
    }
    const QString id = postgres_ ? QStringLiteral("BIGSERIAL PRIMARY KEY") : QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    return exec(QStringLiteral("CREATE TABLE IF NOT EXISTS records ("
                               "id %1, ident INTEGER NOT NULL, kind TEXT NOT NULL, start TEXT NOT NULL, "
                               "code INTEGER NOT NULL, seq INTEGER NOT NULL, name TEXT NOT NULL, "
                               "duration INTEGER NOT NULL, readout TEXT NOT NULL, "
                               "UNIQUE (ident, kind, start, code, seq))")
                    .arg(id),
                error) &&
           exec(QStringLiteral("CREATE TABLE IF NOT EXISTS exported ("
                               "file TEXT NOT NULL, record BIGINT NOT NULL REFERENCES records (id), "
                               "PRIMARY KEY (file, record))"),
                error);
}

bool Archive::store(const std::vector<ArchiveRecord>& records, Stored* stored, QString* error)
{
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    Transaction transaction(db);
    if (!transaction.started()) {
        *error = sqlError(db.lastError());
        return false;
    }
    // An event that was still running, or the day being recorded, has grown since it was
    // stored: its duration is brought up to date; the row and its readout stay.
    QSqlQuery grow(db), insert(db);
    if (!grow.prepare(QStringLiteral("UPDATE records SET duration = :duration WHERE ident = :ident AND kind = :kind "
                                     "AND start = :start AND code = :code AND seq = :seq AND duration < :duration2")) ||
        !insert.prepare(QStringLiteral("INSERT INTO records (ident, kind, start, code, seq, name, duration, readout) "
                                       "VALUES (:ident, :kind, :start, :code, :seq, :name, :duration, :readout) "
                                       "ON CONFLICT (ident, kind, start, code, seq) DO NOTHING"))) {
        *error = sqlError(grow.lastError().isValid() ? grow.lastError() : insert.lastError());
        return false;
    }
    Stored counts;
    for (const ArchiveRecord& r : records) {
        const QString kind = r.day ? QStringLiteral("day") : QStringLiteral("event");
        const auto duration = static_cast<qint64>(r.duration);
        grow.bindValue(QStringLiteral(":duration"), duration);
        grow.bindValue(QStringLiteral(":duration2"), duration);
        grow.bindValue(QStringLiteral(":ident"), r.ident);
        grow.bindValue(QStringLiteral(":kind"), kind);
        grow.bindValue(QStringLiteral(":start"), r.start);
        grow.bindValue(QStringLiteral(":code"), r.code);
        grow.bindValue(QStringLiteral(":seq"), r.seq);
        if (!grow.exec()) {
            *error = sqlError(grow.lastError());
            return false;
        }
        counts.completed += std::max(grow.numRowsAffected(), 0);
        insert.bindValue(QStringLiteral(":ident"), r.ident);
        insert.bindValue(QStringLiteral(":kind"), kind);
        insert.bindValue(QStringLiteral(":start"), r.start);
        insert.bindValue(QStringLiteral(":code"), r.code);
        insert.bindValue(QStringLiteral(":seq"), r.seq);
        // A state has no name: an empty text, never NULL.
        insert.bindValue(QStringLiteral(":name"), r.name.isNull() ? QStringLiteral("") : r.name);
        insert.bindValue(QStringLiteral(":duration"), duration);
        insert.bindValue(QStringLiteral(":readout"), r.readout);
        if (!insert.exec()) {
            *error = sqlError(insert.lastError());
            return false;
        }
        counts.added += std::max(insert.numRowsAffected(), 0);
    }
    if (!transaction.commit()) {
        *error = sqlError(db.lastError());
        return false;
    }
    *stored = counts;
    return true;
}

namespace {

const QString kColumns = QStringLiteral("r.id, r.ident, r.kind, r.start, r.code, r.seq, r.name, r.duration, r.readout");

ArchiveRecord recordOf(const QSqlQuery& q)
{
    ArchiveRecord r;
    r.ident = q.value(1).toInt();
    r.day = q.value(2).toString() == QLatin1String("day");
    r.start = q.value(3).toString();
    r.code = q.value(4).toInt();
    r.seq = q.value(5).toInt();
    r.name = q.value(6).toString();
    r.duration = static_cast<std::uint32_t>(q.value(7).toLongLong());
    r.readout = q.value(8).toString();
    return r;
}

} // namespace

bool Archive::exportNew(const QString& path, int* written, QString* error)
{
    *written = 0;
    // Several PCs may share one server, each with its own files of the same name.
    const QString file = QSysInfo::machineHostName() + QLatin1Char(':') + QFileInfo(path).absoluteFilePath();
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    Transaction transaction(db);
    QSqlQuery rows(db), mark(db);
    if (!transaction.started() ||
        !rows.prepare(QStringLiteral("SELECT %1 FROM records r WHERE NOT EXISTS "
                                     "(SELECT 1 FROM exported e WHERE e.file = :file AND e.record = r.id) "
                                     "ORDER BY r.id")
                          .arg(kColumns)) ||
        !mark.prepare(QStringLiteral("INSERT INTO exported (file, record) VALUES (:file, :record)"))) {
        *error = sqlError(db.lastError().isValid() ? db.lastError() : rows.lastError());
        return false;
    }
    rows.bindValue(QStringLiteral(":file"), file);
    if (!rows.exec()) {
        *error = sqlError(rows.lastError());
        return false;
    }
    QByteArray lines;
    std::vector<qint64> ids;
    while (rows.next()) {
        ids.push_back(rows.value(0).toLongLong());
        lines += recordOf(rows).exportLine();
    }
    for (const qint64 id : ids) {
        mark.bindValue(QStringLiteral(":file"), file);
        mark.bindValue(QStringLiteral(":record"), id);
        if (!mark.exec()) {
            *error = sqlError(mark.lastError());
            return false;
        }
    }
    // Nothing new: the file is left alone (a new one gets no lone header).
    if (ids.empty())
        return true;
    qint64 oldLength = 0;
    QString why;
    const auto result = hlminid::ExportFile::AppendRows(path, lines, [] { return true; }, &why, &oldLength);
    if (result != hlminid::ExportFile::Result::Written) {
        *error = QDir::toNativeSeparators(path) + QStringLiteral(": ") + why;
        return false;
    }
    if (!transaction.commit()) {
        *error = sqlError(db.lastError());
        // The lines are not noted as written: they go again next time, so they must go now.
        QFile cut(path);
        if (!cut.resize(oldLength))
            *error += QStringLiteral(" %1 konnte nicht auf die alte Länge gekürzt werden.").arg(QDir::toNativeSeparators(path));
        return false;
    }
    *written = static_cast<int>(ids.size());
    return true;
}

bool Archive::select(const ArchiveFilter& filter, std::vector<ArchiveRecord>* records, QString* error)
{
    QString where = QStringLiteral("1 = 1");
    if (filter.from.isValid())
        where += QStringLiteral(" AND r.start >= :from");
    if (filter.to.isValid())
        where += QStringLiteral(" AND r.start < :to");
    if (filter.ident)
        where += QStringLiteral(" AND r.ident = :ident");
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    if (!q.prepare(QStringLiteral("SELECT %1 FROM records r WHERE %2 ORDER BY r.ident, r.start, r.id").arg(kColumns, where))) {
        *error = sqlError(q.lastError());
        return false;
    }
    if (filter.from.isValid())
        q.bindValue(QStringLiteral(":from"), filter.from.toString(Qt::ISODate));
    if (filter.to.isValid())
        q.bindValue(QStringLiteral(":to"), filter.to.addDays(1).toString(Qt::ISODate));
    if (filter.ident)
        q.bindValue(QStringLiteral(":ident"), *filter.ident);
    if (!q.exec()) {
        *error = sqlError(q.lastError());
        return false;
    }
    records->clear();
    while (q.next())
        records->push_back(recordOf(q));
    return true;
}

} // namespace archive
