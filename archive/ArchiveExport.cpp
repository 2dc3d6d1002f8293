// The export bookkeeping: which rows went into which export file, the file's committed
// length and mark, and the export of what is new to a file.
#include "archive/Archive.h"

#include "archive/ArchiveQueries.h"
#include "archive/RowCursor.h"
#include "archive/WriteTransaction.h"
#include "records/ExportLines.h"
#include "records/ExportTarget.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <vector>

namespace archive {

namespace {

constexpr int kExportLock = 0x484D; // the advisory lock key of an export file (with its path)

QString sqlError(const QSqlError& e) { return WriteTransaction::ErrorText(e.text()); }

} // namespace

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
    records::ExportTarget target;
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
    QSqlQuery known(db), mark(db), length(db);
    RowCursor rows(db);
    if (!known.prepare(QStringLiteral("SELECT f.id, f.length, f.mark, (SELECT MAX(id) FROM records) FROM export_files f "
                                      "WHERE f.path = :path")) ||
        !mark.prepare(QStringLiteral("INSERT INTO export_rows (file, record) VALUES (:file, :record)")) ||
        !length.prepare(QStringLiteral("UPDATE export_files SET length = :length WHERE id = :file"))) {
        *error = sqlError(db.lastError());
        return false;
    }
    if (!rows.prepare(ArchiveQueries::PendingExport(), error))
        return false;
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

    rows.bind(QStringLiteral(":mark"), lastMark);
    for (const char* name : {":file", ":file2", ":file3"})
        rows.bind(QLatin1String(name), fileId);
    if (!rows.exec(error))
        return false;
    QByteArray lines;
    std::vector<qint64> ids;
    if (!rows.each([&](const ArchiveRecord& record, qint64 id) {
            ids.push_back(id);
            record.appendExportLine(&lines);
            return true;
        }, error))
        return false;
    rows.finish();

    qint64 size = target.size();
    if (size < 0) {
        *error = QDir::toNativeSeparators(path) + QStringLiteral(": Die Länge der Datei ist nicht lesbar.");
        return false;
    }
    if (size > committed) {
        // A run that wrote and then did not commit left exactly the start of these lines.
        QByteArray tail;
        const QByteArray expected = (committed == 0 ? records::ExportHeader() : QByteArray()) + lines;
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
    const QByteArray bytes = ids.empty() ? QByteArray() : (size == 0 ? records::ExportHeader() : QByteArray()) + lines;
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

} // namespace archive
