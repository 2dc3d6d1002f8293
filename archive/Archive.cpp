#include "archive/Archive.h"

#include "archive/ArchiveQueries.h"
#include "archive/ArchiveSchema.h"
#include "archive/DatabaseAddress.h"
#include "archive/StoredRow.h"
#include "archive/WriteTransaction.h"
#include "readout/core/ExportLines.h"
#include "readout/core/ExportTarget.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <atomic>
#include <map>
#include <set>
#include <tuple>

namespace archive {

namespace {

constexpr int kExportLock = 0x484D; // the advisory lock key of an export file (with its path)

QString sqlError(const QSqlError& e) { return WriteTransaction::ErrorText(e.text()); }

const QString kColumns = ArchiveQueries::Columns();

// The row of a query over kColumns; false, with *error naming the row, when it cannot be decoded.
bool recordOf(const QSqlQuery& q, ArchiveRecord* record, QString* error)
{
    const StoredRow row{q.value(1), q.value(2), q.value(3), q.value(4), q.value(5),
                        q.value(6), q.value(7), q.value(8), q.value(9)};
    QString why;
    if (row.decode(record, &why))
        return true;
    *error = QStringLiteral("Archiv: Die Zeile %1 der Tabelle records ist beschädigt (%2).")
                 .arg(q.value(0).toLongLong())
                 .arg(why);
    return false;
}

QString kindOf(const ArchiveRecord& r) { return r.day ? QStringLiteral("day") : QStringLiteral("event"); }

QDateTime startTime(const QString& start) { return QDateTime::fromString(start, QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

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
    postgres_ = !database.isEmpty();
    const QString driver = postgres_ ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE");
    if (!QSqlDatabase::isDriverAvailable(driver)) {
        *error = QStringLiteral("Archiv: Der Qt-Datenbanktreiber %1 fehlt (Debian-Paket %2).")
                     .arg(driver, postgres_ ? QStringLiteral("libqt6sql6-psql") : QStringLiteral("libqt6sql6-sqlite"));
        return false;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(driver, connection_);
    if (postgres_) {
        db.setHostName(address.host);
        if (address.port != -1)
            db.setPort(address.port);
        db.setUserName(address.user);
        db.setPassword(address.password);
        db.setDatabaseName(address.name);
        db.setConnectOptions(address.connectOptions());
    } else {
        const QString file = QDir(folder).filePath(FileName());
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
    return ArchiveSchema::Prepare(db, postgres_, error);
}

bool Archive::check(QString* error)
{
    if (postgres_)
        return true; // the server keeps its own files sound
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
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
    if (problems == QStringList{QStringLiteral("ok")})
        return true;
    if (problems.size() > 3)
        problems = problems.mid(0, 3) << QStringLiteral("…");
    *error = QStringLiteral("Archiv: Die Archivdatei %1 ist beschädigt (%2); in sie wird nichts geschrieben. "
                            "Abhilfe: eine Sicherung der Datei zurückspielen, oder sie retten mit "
                            "sqlite3 %3 \".recover\" | sqlite3 neu.sqlite und neu.sqlite an ihre Stelle setzen.")
                 .arg(QDir::toNativeSeparators(db.databaseName()), problems.join(QStringLiteral("; ")), FileName());
    return false;
}

bool Archive::store(const std::vector<ArchiveRecord>& records, Stored* stored, QString* error)
{
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    WriteTransaction transaction(db, postgres_);
    if (!transaction.started(error))
        return false;
    // An event that was still running, or the day being recorded, has grown since it was
    // stored: its duration is brought up to date, an open event closed; the row and its
    // readout stay. A closed row is never opened again.
    QSqlQuery grow(db), insert(db);
    if (!grow.prepare(QStringLiteral("UPDATE records SET duration = :duration, open = :open WHERE ident = :ident "
                                     "AND kind = :kind AND start = :start AND code = :code AND seq = :seq "
                                     "AND (duration < :duration2 OR (open = 1 AND :open2 = 0))")) ||
        !insert.prepare(QStringLiteral("INSERT INTO records (ident, kind, start, code, seq, name, duration, readout, open) "
                                       "VALUES (:ident, :kind, :start, :code, :seq, :name, :duration, :readout, :open) "
                                       "ON CONFLICT (ident, kind, start, code, seq) DO NOTHING"))) {
        *error = sqlError(grow.lastError().isValid() ? grow.lastError() : insert.lastError());
        return false;
    }
    Stored counts;
    for (const ArchiveRecord& r : records) {
        const auto duration = static_cast<qint64>(r.duration);
        const int open = r.open ? 1 : 0;
        for (QSqlQuery* q : {&grow, &insert}) {
            q->bindValue(QStringLiteral(":ident"), r.ident);
            q->bindValue(QStringLiteral(":kind"), kindOf(r));
            q->bindValue(QStringLiteral(":start"), r.start);
            q->bindValue(QStringLiteral(":code"), r.code);
            q->bindValue(QStringLiteral(":seq"), r.seq);
            q->bindValue(QStringLiteral(":duration"), duration);
            q->bindValue(QStringLiteral(":open"), open);
        }
        grow.bindValue(QStringLiteral(":duration2"), duration);
        grow.bindValue(QStringLiteral(":open2"), open);
        if (!grow.exec()) {
            *error = sqlError(grow.lastError());
            return false;
        }
        counts.completed += std::max(grow.numRowsAffected(), 0);
        // A state has no name: an empty text, never NULL.
        insert.bindValue(QStringLiteral(":name"), r.name.isNull() ? QStringLiteral("") : r.name);
        insert.bindValue(QStringLiteral(":readout"), r.readout);
        if (!insert.exec()) {
            *error = sqlError(insert.lastError());
            return false;
        }
        counts.added += std::max(insert.numRowsAffected(), 0);
    }
    int closed = 0;
    if (!closeEnded(records, &closed, error))
        return false;
    counts.completed += closed;
    std::set<std::int32_t> idents;
    for (const ArchiveRecord& r : records)
        idents.insert(r.ident);
    QSqlQuery open(db);
    open.prepare(QStringLiteral("SELECT COUNT(*) FROM records WHERE ident = :ident AND open = 1"));
    for (const std::int32_t ident : idents) {
        open.bindValue(QStringLiteral(":ident"), ident);
        if (!open.exec() || !open.next()) {
            *error = sqlError(open.lastError());
            return false;
        }
        counts.open += open.value(0).toInt();
    }
    open.finish();
    if (!transaction.commit(error))
        return false;
    *stored = counts;
    return true;
}

bool Archive::closeEnded(const std::vector<ArchiveRecord>& records, int* closed, QString* error)
{
    // The rows of this readout by terminal, and the starts of its events in log order.
    std::map<std::int32_t, std::set<std::tuple<bool, QString, int, int>>> held;
    std::map<std::int32_t, std::vector<QString>> starts;
    for (const ArchiveRecord& r : records) {
        held[r.ident].insert({r.day, r.start, r.code, r.seq});
        if (!r.day)
            starts[r.ident].push_back(r.start);
    }
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    QSqlQuery open(db), close(db);
    if (!open.prepare(QStringLiteral("SELECT id, start, code, seq FROM records WHERE ident = :ident AND kind = 'event' "
                                     "AND open = 1")) ||
        !close.prepare(QStringLiteral("UPDATE records SET duration = :duration, open = 0 WHERE id = :id AND open = 1"))) {
        *error = sqlError(open.lastError().isValid() ? open.lastError() : close.lastError());
        return false;
    }
    for (const auto& [ident, events] : starts) {
        open.bindValue(QStringLiteral(":ident"), ident);
        if (!open.exec()) {
            *error = sqlError(open.lastError());
            return false;
        }
        std::vector<std::pair<qint64, qint64>> ends; // id, seconds
        while (open.next()) {
            const QString start = open.value(1).toString();
            if (held[ident].count({false, start, open.value(2).toInt(), open.value(3).toInt()}))
                continue; // still in the terminal: this readout's own row tells its state
            const auto next = std::find_if(events.begin(), events.end(), [&](const QString& s) { return s >= start; });
            const QDateTime from = startTime(start);
            if (next == events.end() || !from.isValid())
                continue;
            const qint64 seconds = from.secsTo(startTime(*next));
            ends.emplace_back(open.value(0).toLongLong(), std::clamp<qint64>(seconds, 0, 0xFFFFFFFF));
        }
        for (const auto& [id, seconds] : ends) {
            close.bindValue(QStringLiteral(":duration"), seconds);
            close.bindValue(QStringLiteral(":id"), id);
            if (!close.exec()) {
                *error = sqlError(close.lastError());
                return false;
            }
            *closed += std::max(close.numRowsAffected(), 0);
        }
    }
    return true;
}

bool Archive::noteFile(const QString& file, qint64 size, QString* error)
{
    // A file new to the archive, or one whose length version 1 did not note, counts as
    // committed as it is now (the caller holds its lock): what is in it stays.
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    WriteTransaction transaction(db, postgres_);
    if (!transaction.started(error) || !transaction.lockKey(kExportLock, file, error))
        return false;
    QSqlQuery add(db), known(db);
    if (!add.prepare(QStringLiteral("INSERT INTO export_files (path, length) VALUES (:path, :length) "
                                    "ON CONFLICT (path) DO NOTHING")) ||
        !known.prepare(QStringLiteral("UPDATE export_files SET length = :length WHERE path = :path AND length IS NULL"))) {
        *error = sqlError(db.lastError());
        return false;
    }
    for (QSqlQuery* q : {&add, &known}) {
        q->bindValue(QStringLiteral(":path"), file);
        q->bindValue(QStringLiteral(":length"), size);
        if (size < 0 || !q->exec()) {
            *error = size < 0 ? QStringLiteral("%1: Die Länge der Datei ist nicht lesbar.").arg(QDir::toNativeSeparators(file))
                              : sqlError(q->lastError());
            return false;
        }
    }
    return transaction.commit(error);
}

bool Archive::moveMark(qint64 file, qint64 from, qint64 to, QString* error)
{
    // The waiting rows now written leave the list; the open rows between the marks join it.
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    const struct {
        QString sql;
        bool range;
    } steps[] = {
        {QStringLiteral("DELETE FROM export_waiting WHERE file = :file AND EXISTS "
                        "(SELECT 1 FROM export_rows e WHERE e.file = :file2 AND e.record = export_waiting.record)"),
         false},
        {QStringLiteral("INSERT INTO export_waiting (file, record) SELECT :file, id FROM records "
                        "WHERE id > :from AND id <= :to AND open = 1 ON CONFLICT DO NOTHING"),
         true},
        {QStringLiteral("UPDATE export_files SET mark = :to WHERE id = :file"), false},
    };
    for (const auto& step : steps) {
        QSqlQuery q(db);
        if (!q.prepare(step.sql)) {
            *error = sqlError(q.lastError());
            return false;
        }
        q.bindValue(QStringLiteral(":file"), file);
        if (step.sql.contains(QLatin1String(":file2")))
            q.bindValue(QStringLiteral(":file2"), file);
        if (step.range)
            q.bindValue(QStringLiteral(":from"), from);
        if (step.range || step.sql.startsWith(QLatin1String("UPDATE")))
            q.bindValue(QStringLiteral(":to"), to);
        if (!q.exec()) {
            *error = sqlError(q.lastError());
            return false;
        }
    }
    return true;
}

bool Archive::exportNew(const QString& path, int* written, QString* error)
{
    *written = 0;
    // The path alone names the file: the same file under another host name is the same file.
    const QString file = QFileInfo(path).absoluteFilePath();
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    if (!QFileInfo::exists(path)) {
        // Nothing new for a file not there yet: it is not made (no lone header).
        QSqlQuery any(db);
        any.prepare(QStringLiteral("SELECT 1 FROM records r WHERE r.open = 0 AND NOT EXISTS (SELECT 1 FROM export_rows e "
                                   "JOIN export_files f ON f.id = e.file WHERE f.path = :path AND e.record = r.id) LIMIT 1"));
        any.bindValue(QStringLiteral(":path"), file);
        if (!any.exec()) {
            *error = sqlError(any.lastError());
            return false;
        }
        if (!any.next())
            return true;
    }

    // The file's lock first, then the database's: always in this order.
    hlminid::ExportTarget target;
    QString why;
    if (!target.open(path, &why)) {
        *error = why.contains(QDir::toNativeSeparators(path)) ? why : QDir::toNativeSeparators(path) + QStringLiteral(": ") + why;
        return false;
    }
    if (!noteFile(file, target.size(), error))
        return false;
    WriteTransaction transaction(db, postgres_);
    if (!transaction.started(error) || !transaction.lockKey(kExportLock, file, error))
        return false;
    // PostgreSQL: writers that store rows are waited for, and wait, until this commits, so
    // that no row with an id below the new mark is committed after it.
    if (postgres_) {
        QSqlQuery share(db);
        if (!share.exec(QStringLiteral("LOCK TABLE records IN SHARE MODE"))) {
            *error = sqlError(share.lastError());
            return false;
        }
    }
    QSqlQuery known(db), rows(db), mark(db), length(db);
    rows.setForwardOnly(true);
    if (!known.prepare(QStringLiteral("SELECT f.id, f.length, f.mark, (SELECT MAX(id) FROM records) FROM export_files f "
                                      "WHERE f.path = :path")) ||
        !rows.prepare(ArchiveQueries::PendingExport()) ||
        !mark.prepare(QStringLiteral("INSERT INTO export_rows (file, record) VALUES (:file, :record)")) ||
        !length.prepare(QStringLiteral("UPDATE export_files SET length = :length WHERE id = :file"))) {
        *error = sqlError(db.lastError());
        return false;
    }
    known.bindValue(QStringLiteral(":path"), file);
    if (!known.exec() || !known.next()) {
        *error = sqlError(known.lastError());
        return false;
    }
    const qint64 fileId = known.value(0).toLongLong();
    const qint64 committed = known.value(1).toLongLong();
    const qint64 lastMark = known.value(2).isNull() ? -1 : known.value(2).toLongLong();
    const qint64 newMark = known.value(3).isNull() ? lastMark : known.value(3).toLongLong();
    known.finish();

    rows.bindValue(QStringLiteral(":mark"), lastMark);
    for (const char* name : {":file", ":file2", ":file3"})
        rows.bindValue(QLatin1String(name), fileId);
    if (!rows.exec()) {
        *error = sqlError(rows.lastError());
        return false;
    }
    QByteArray lines;
    std::vector<qint64> ids;
    while (rows.next()) {
        ArchiveRecord record;
        if (!recordOf(rows, &record, error))
            return false;
        ids.push_back(rows.value(0).toLongLong());
        lines += record.exportLine();
    }
    rows.finish();

    qint64 size = target.size();
    if (size < 0) {
        *error = QDir::toNativeSeparators(path) + QStringLiteral(": Die Länge der Datei ist nicht lesbar.");
        return false;
    }
    if (size > committed) {
        // A run that wrote and then did not commit left exactly the start of these lines.
        QByteArray tail;
        const QByteArray expected = (committed == 0 ? hlminid::ExportHeader() : QByteArray()) + lines;
        if (target.readFrom(committed, &tail) && expected.startsWith(tail)) {
            if (!target.cutBack(committed)) {
                *error = QStringLiteral("%1: Ein nicht vermerkter Rest eines abgebrochenen Exports konnte nicht "
                                        "abgeschnitten werden; nichts angehängt.")
                             .arg(QDir::toNativeSeparators(path));
                return false;
            }
            size = committed;
        }
    }
    const QByteArray bytes = ids.empty() ? QByteArray() : (size == 0 ? hlminid::ExportHeader() : QByteArray()) + lines;
    for (const qint64 id : ids) {
        mark.bindValue(QStringLiteral(":file"), fileId);
        mark.bindValue(QStringLiteral(":record"), id);
        if (!mark.exec()) {
            *error = sqlError(mark.lastError());
            return false;
        }
    }
    if (!moveMark(fileId, lastMark, newMark, error))
        return false;
    length.bindValue(QStringLiteral(":length"), size + bytes.size());
    length.bindValue(QStringLiteral(":file"), fileId);
    if (!length.exec()) {
        *error = sqlError(length.lastError());
        return false;
    }
    if (!bytes.isEmpty() && !target.append(bytes, error))
        return false;
    if (beforeExportCommit_)
        beforeExportCommit_();
    if (!transaction.commit(error)) {
        // The lines are not noted as written: they go again next time, so they must go now.
        if (!target.cutBack(size))
            *error += QStringLiteral(" %1 konnte nicht auf die alte Länge gekürzt werden; der nächste Export "
                                     "schneidet den Rest ab.")
                          .arg(QDir::toNativeSeparators(path));
        return false;
    }
    *written = static_cast<int>(ids.size());
    return true;
}

bool Archive::select(const ArchiveFilter& filter, std::vector<ArchiveRecord>* records, QString* error)
{
    records->clear();
    return each(filter, [&](const ArchiveRecord& r) { records->push_back(r); return true; }, error);
}

bool Archive::each(const ArchiveFilter& filter, const RowVisitor& visit, QString* error)
{
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    QSqlQuery first(db), next(db), rows(db);
    first.setForwardOnly(true);
    next.setForwardOnly(true);
    rows.setForwardOnly(true);
    if (!first.prepare(ArchiveQueries::FirstIdent()) || !next.prepare(ArchiveQueries::FirstIdentAfter()) ||
        !rows.prepare(ArchiveQueries::RowsOfIdent(filter.from.isValid(), filter.to.isValid()))) {
        *error = sqlError(first.lastError().isValid() ? first.lastError()
                          : next.lastError().isValid() ? next.lastError() : rows.lastError());
        return false;
    }
    // The idents asked for, in order; else every ident of the archive, found one by one.
    std::set<std::int32_t> asked(filter.idents.begin(), filter.idents.end());
    if (filter.ident) {
        if (!asked.empty() && !asked.count(*filter.ident))
            return true;
        asked = {*filter.ident};
    }
    auto asked_ = asked.begin();
    bool any = false; // an ident found before: the next one is looked for after it
    std::int32_t after = 0;
    for (;;) {
        std::int32_t ident = 0;
        if (!asked.empty()) {
            if (asked_ == asked.end())
                return true;
            ident = *asked_++;
        } else {
            QSqlQuery& q = any ? next : first;
            if (any)
                next.bindValue(QStringLiteral(":after"), after);
            if (!q.exec() || !q.next()) {
                *error = sqlError(q.lastError());
                return false;
            }
            if (q.value(0).isNull())
                return true;
            ident = static_cast<std::int32_t>(q.value(0).toLongLong());
            after = ident;
            any = true;
            q.finish();
        }
        rows.bindValue(QStringLiteral(":ident"), ident);
        if (filter.from.isValid())
            rows.bindValue(QStringLiteral(":from"), filter.from.toString(Qt::ISODate));
        if (filter.to.isValid())
            rows.bindValue(QStringLiteral(":to"), filter.to.addDays(1).toString(Qt::ISODate));
        if (!rows.exec()) {
            *error = sqlError(rows.lastError());
            return false;
        }
        while (rows.next()) {
            ArchiveRecord record;
            if (!recordOf(rows, &record, error))
                return false;
            if (!visit(record))
                return false;
        }
        if (rows.lastError().isValid()) {
            *error = sqlError(rows.lastError());
            return false;
        }
        rows.finish();
    }
}

bool Archive::setName(std::int32_t ident, const QString& name, QString* error)
{
    const QString trimmed = name.trimmed();
    if (trimmed.size() > kNameLength) {
        *error = QStringLiteral("Archiv: Ein Name hat höchstens %1 Zeichen.").arg(kNameLength);
        return false;
    }
    if (std::any_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c.category() == QChar::Other_Control; })) {
        *error = QStringLiteral("Archiv: Ein Name darf keine Steuerzeichen (Tabulator, Zeilenumbruch ...) enthalten.");
        return false;
    }
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    WriteTransaction transaction(db, postgres_);
    if (!transaction.started(error))
        return false;
    QSqlQuery q(db);
    if (!q.prepare(trimmed.isEmpty() ? QStringLiteral("DELETE FROM persons WHERE ident = :ident")
                                     : QStringLiteral("INSERT INTO persons (ident, name) VALUES (:ident, :name) "
                                                      "ON CONFLICT (ident) DO UPDATE SET name = excluded.name"))) {
        *error = sqlError(q.lastError());
        return false;
    }
    q.bindValue(QStringLiteral(":ident"), ident);
    if (!trimmed.isEmpty())
        q.bindValue(QStringLiteral(":name"), trimmed);
    if (!q.exec()) {
        *error = sqlError(q.lastError());
        return false;
    }
    return transaction.commit(error);
}

bool Archive::names(std::map<std::int32_t, QString>* names, QString* error)
{
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT ident, name FROM persons ORDER BY ident"))) {
        *error = sqlError(q.lastError());
        return false;
    }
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
