/*
 * Lists each ident in the archive with its first and last day, the time of its last collection and
 * its name. The idents are walked one at a time, FirstIdent for the first and then FirstIdentAfter
 * with the previous ident, so no list of all rows is ever held. For each ident, two LIMIT 1
 * queries by start then id give its oldest and newest row. The names are read once up front
 * through Archive::names(). The queries use the archive's own connection through the class's
 * friendship with Archive.
 */
#include "archive/ArchivePersons.h"

#include "archive/ArchiveQueries.h"
#include "archive/WriteTransaction.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <map>

namespace archive {

namespace {

// Always returns false, so that callers can return it directly.
bool failed(const QSqlQuery& q, QString* error)
{
    *error = WriteTransaction::ErrorText(q.lastError().text());
    return false;
}

// The start and readout of the first (`last` false) or last row of :ident.
bool endRow(QSqlQuery& q, std::int32_t ident, QString* start, QString* readout, QString* error)
{
    q.bindValue(QStringLiteral(":ident"), ident);
    if (!q.exec())
        return failed(q, error);
    // When there is no row, start and readout keep what they held.
    if (q.next()) {
        *start = q.value(0).toString();
        *readout = q.value(1).toString();
    }
    if (q.lastError().isValid())
        return failed(q, error);
    // Finished, so that the same prepared query can run again for the next ident.
    q.finish();
    return true;
}

} // namespace

QDateTime ArchivePersons::ReadTimeOf(const QString& readout)
{
    // The first 19 characters match the length of the format. A readout name that does not begin
    // with a time in that form gives an invalid QDateTime.
    const QString base = QFileInfo(readout).completeBaseName().left(19);
    return QDateTime::fromString(base, QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
}

bool ArchivePersons::Read(Archive& archive, std::vector<PersonEntry>* persons, QString* error)
{
    std::map<std::int32_t, QString> names;
    if (!archive.names(&names, error))
        return false;
    QSqlDatabase db = QSqlDatabase::database(archive.connection_, false);
    QSqlQuery first(db), next(db), oldest(db), newest(db);
    for (QSqlQuery* q : {&first, &next, &oldest, &newest})
        q->setForwardOnly(true);
    if (!first.prepare(ArchiveQueries::FirstIdent()))
        return failed(first, error);
    if (!next.prepare(ArchiveQueries::FirstIdentAfter()))
        return failed(next, error);
    if (!oldest.prepare(QStringLiteral("SELECT start, readout FROM records WHERE ident = :ident ORDER BY start, id LIMIT 1")))
        return failed(oldest, error);
    if (!newest.prepare(
            QStringLiteral("SELECT start, readout FROM records WHERE ident = :ident ORDER BY start DESC, id DESC LIMIT 1")))
        return failed(newest, error);
    std::vector<PersonEntry> found;
    for (bool any = false;;) {
        QSqlQuery& q = any ? next : first;
        if (any)
            next.bindValue(QStringLiteral(":after"), found.back().ident);
        // Each step must return one row. The end of the idents shows as a NULL value, not as no
        // row.
        if (!q.exec() || !q.next())
            return failed(q, error);
        if (q.value(0).isNull())
            break;
        PersonEntry person;
        person.ident = static_cast<std::int32_t>(q.value(0).toLongLong());
        // The ident query is finished before the two row queries run on the same connection.
        q.finish();
        any = true;
        QString start, readout;
        if (!endRow(oldest, person.ident, &start, &readout, error))
            return false;
        // A start whose first 10 characters are not an ISO date gives an invalid day.
        person.firstDay = QDate::fromString(start.left(10), Qt::ISODate);
        if (!endRow(newest, person.ident, &start, &readout, error))
            return false;
        person.lastDay = QDate::fromString(start.left(10), Qt::ISODate);
        person.lastCollection = ReadTimeOf(readout);
        if (const auto name = names.find(person.ident); name != names.end())
            person.name = name->second;
        found.push_back(std::move(person));
    }
    *persons = std::move(found);
    return true;
}

} // namespace archive
