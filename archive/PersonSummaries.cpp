#include "archive/PersonSummaries.h"

#include "archive/ArchiveQueries.h"
#include "archive/WriteTransaction.h"
#include "readout/core/SummaryCsv.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <optional>
#include <set>

namespace archive {

namespace {

// A key event whose start (wall clock) and duration stay this many seconds short of midnight
// ends on its day whatever the clock does that night (a day of a clock change is 23 hours
// at the least): its seconds are summed by the database. Any other key event is cut at
// midnight here, as a readout's are.
constexpr int kWithinDay = 23 * 3600;

QString range(bool from, bool to)
{
    return (from ? QStringLiteral(" AND start >= :from") : QString()) + (to ? QStringLiteral(" AND start < :to") : QString());
}

QString withinDay()
{
    return QStringLiteral("(CASE WHEN kind = 'event' THEN CAST(substr(start, 12, 2) AS INTEGER) * 3600 + "
                          "CAST(substr(start, 15, 2) AS INTEGER) * 60 + CAST(substr(start, 18, 2) AS INTEGER) "
                          "ELSE 0 END) + duration < %1")
        .arg(kWithinDay);
}

// Per day and code: the summed seconds, the number of rows and of events among them; each key
// event that may run past midnight in a group of its own (its id in the last column, else 0)
// with its start, to be cut here.
QString sums(bool from, bool to)
{
    const QString whole =
        QStringLiteral("CASE WHEN kind = 'event' AND code >= 1 AND code <= 20 AND NOT (%1) THEN id ELSE 0 END")
            .arg(withinDay());
    return QStringLiteral("SELECT substr(start, 1, 10), code, SUM(duration), COUNT(*), "
                          "SUM(CASE WHEN kind = 'event' THEN 1 ELSE 0 END), MIN(start), %1 "
                          "FROM records WHERE ident = :ident%2 GROUP BY substr(start, 1, 10), code, %1")
        .arg(whole, range(from, to));
}

// The name of key :code in its last row.
QString lastName(bool from, bool to)
{
    return QStringLiteral("SELECT name FROM records WHERE ident = :ident AND code = :code%1 "
                          "ORDER BY start DESC, id DESC LIMIT 1")
        .arg(range(from, to));
}

bool failed(const QSqlQuery& q, QString* error)
{
    *error = WriteTransaction::ErrorText(q.lastError().text());
    return false;
}

} // namespace

bool PersonSummaries::Sum(Archive& archive, std::int32_t ident, const ArchiveFilter& filter, PersonSummary* person,
                          QString* error)
{
    QSqlDatabase db = QSqlDatabase::database(archive.connection_, false);
    // An event begun the evening before the first day may run into it.
    const QDate from = filter.from.isValid() ? filter.from.addDays(-1) : QDate();
    QSqlQuery summed(db), named(db);
    summed.setForwardOnly(true);
    named.setForwardOnly(true);
    if (!summed.prepare(sums(from.isValid(), filter.to.isValid())))
        return failed(summed, error);
    if (!named.prepare(lastName(from.isValid(), filter.to.isValid())))
        return failed(named, error);
    const auto bind = [&](QSqlQuery& q) {
        q.bindValue(QStringLiteral(":ident"), ident);
        if (from.isValid())
            q.bindValue(QStringLiteral(":from"), from.toString(Qt::ISODate));
        if (filter.to.isValid())
            q.bindValue(QStringLiteral(":to"), filter.to.addDays(1).toString(Qt::ISODate));
    };
    bind(summed);
    if (!summed.exec())
        return failed(summed, error);
    std::set<int> keys;
    while (summed.next()) {
        const QDate day = QDate::fromString(summed.value(0).toString(), Qt::ISODate);
        bool codeOk = false, secondsOk = false, countOk = false, eventsOk = false;
        const int code = summed.value(1).toInt(&codeOk);
        const qlonglong seconds = summed.value(2).toLongLong(&secondsOk);
        const int count = summed.value(3).toInt(&countOk);
        const int events = summed.value(4).toInt(&eventsOk);
        if (!day.isValid() || !codeOk || !secondsOk || !countOk || !eventsOk || seconds < 0) {
            *error = QStringLiteral("Archiv: Zeilen der Ident-Nummer %1 vom %2 sind beschädigt.")
                         .arg(ident)
                         .arg(summed.value(0).toString());
            return false;
        }
        if (code >= 1 && code <= 20)
            keys.insert(code);
        if (summed.value(6).toLongLong() == 0) {
            person->addSummed(day, code, static_cast<std::uint64_t>(seconds), count, events > 0);
            continue;
        }
        // A key event that may run past midnight: cut as a readout's are.
        ArchiveRecord event;
        event.ident = ident;
        event.code = code;
        event.start = summed.value(5).toString();
        event.duration = static_cast<std::uint32_t>(seconds);
        person->add(event);
    }
    if (summed.lastError().isValid())
        return failed(summed, error);
    summed.finish();
    bind(named);
    for (const int code : keys) {
        named.bindValue(QStringLiteral(":code"), code);
        if (!named.exec())
            return failed(named, error);
        if (named.next())
            person->nameKey(code, named.value(0).toString());
        if (named.lastError().isValid())
            return failed(named, error);
        named.finish();
    }
    return true;
}

bool PersonSummaries::Each(Archive& archive, const ArchiveFilter& filter, const Visitor& visit, QString* error)
{
    // The idents asked for, in order; else every ident of the archive, found one by one.
    std::set<std::int32_t> asked(filter.idents.begin(), filter.idents.end());
    if (filter.ident) {
        if (!asked.empty() && !asked.count(*filter.ident))
            return true;
        asked = {*filter.ident};
    }
    QSqlDatabase db = QSqlDatabase::database(archive.connection_, false);
    QSqlQuery first(db), next(db);
    if (!first.prepare(ArchiveQueries::FirstIdent()))
        return failed(first, error);
    if (!next.prepare(ArchiveQueries::FirstIdentAfter()))
        return failed(next, error);
    auto asked_ = asked.begin();
    std::optional<std::int32_t> after;
    for (;;) {
        std::int32_t ident = 0;
        if (!asked.empty()) {
            if (asked_ == asked.end())
                return true;
            ident = *asked_++;
        } else {
            QSqlQuery& q = after ? next : first;
            if (after)
                next.bindValue(QStringLiteral(":after"), *after);
            if (!q.exec() || !q.next())
                return failed(q, error);
            if (q.value(0).isNull())
                return true;
            ident = static_cast<std::int32_t>(q.value(0).toLongLong());
            q.finish();
            after = ident;
        }
        PersonSummary person(filter.from, filter.to);
        if (!Sum(archive, ident, filter, &person, error))
            return false;
        if (!person.empty() && !visit(ident, person))
            return false;
    }
}

QString PersonSummaries::Label(const std::map<std::int32_t, QString>& names, std::int32_t ident)
{
    const auto name = names.find(ident);
    return name != names.end() ? name->second : QString::number(ident);
}

QString PersonSummaries::Heading(const QString& label, std::int32_t ident, QDate from, QDate to)
{
    return QStringLiteral("%1 (Ident-Nummer %2), %3 bis %4")
        .arg(label)
        .arg(ident)
        .arg(from.toString(QStringLiteral("dd.MM.yyyy")), to.toString(QStringLiteral("dd.MM.yyyy")));
}

std::pair<QDate, QDate> PersonSummaries::Span(const ArchiveFilter& filter, const PersonSummary& summary)
{
    return {filter.from.isValid() ? filter.from : summary.firstDay(), filter.to.isValid() ? filter.to : summary.lastDay()};
}

QByteArray PersonSummaries::CsvBlock(const QString& heading, const PersonSummary& summary,
                                     hlminid::SummaryPeriod period, bool first)
{
    return (first ? QByteArray() : QByteArrayLiteral("\n")) + hlminid::CsvField(heading).toUtf8() + "\r\n" +
           hlminid::SummaryCsv(summary.summary(period), summary.keys(), summary.states());
}

} // namespace archive
