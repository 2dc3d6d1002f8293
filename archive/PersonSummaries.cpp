#include "archive/PersonSummaries.h"

#include "archive/ArchiveQueries.h"
#include "archive/StoredRow.h"
#include "archive/WriteTransaction.h"
#include "readout/core/SummaryCsv.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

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

// Per day, code, kind and name: the rows' summed seconds, their number and the last start.
QString summedRows(bool from, bool to)
{
    return QStringLiteral("SELECT substr(start, 1, 10), code, kind, name, SUM(duration), COUNT(*), MAX(start) "
                          "FROM records WHERE ident = :ident%1 AND (kind = 'day' OR code < 1 OR code > 20 OR %2) "
                          "GROUP BY substr(start, 1, 10), code, kind, name")
        .arg(range(from, to), withinDay());
}

// The key events that may run past midnight, whole.
QString longRows(bool from, bool to)
{
    return QStringLiteral("SELECT %1 FROM records r WHERE ident = :ident%2 AND kind = 'event' AND code >= 1 "
                          "AND code <= 20 AND NOT (%3) ORDER BY start, id")
        .arg(ArchiveQueries::Columns(), range(from, to), withinDay());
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
    QSqlQuery summed(db), whole(db);
    summed.setForwardOnly(true);
    whole.setForwardOnly(true);
    if (!summed.prepare(summedRows(from.isValid(), filter.to.isValid())))
        return failed(summed, error);
    if (!whole.prepare(longRows(from.isValid(), filter.to.isValid())))
        return failed(whole, error);
    for (QSqlQuery* q : {&summed, &whole}) {
        q->bindValue(QStringLiteral(":ident"), ident);
        if (from.isValid())
            q->bindValue(QStringLiteral(":from"), from.toString(Qt::ISODate));
        if (filter.to.isValid())
            q->bindValue(QStringLiteral(":to"), filter.to.addDays(1).toString(Qt::ISODate));
        if (!q->exec())
            return failed(*q, error);
    }
    // The keys' names as the rows name them last, in start order.
    std::vector<std::tuple<QString, int, QString>> names; // (start, code, name)
    while (summed.next()) {
        const QDate day = QDate::fromString(summed.value(0).toString(), Qt::ISODate);
        bool codeOk = false, secondsOk = false, countOk = false;
        const int code = summed.value(1).toInt(&codeOk);
        const QString kind = summed.value(2).toString();
        const qlonglong seconds = summed.value(4).toLongLong(&secondsOk);
        const int count = summed.value(5).toInt(&countOk);
        if (!day.isValid() || !codeOk || !secondsOk || !countOk || seconds < 0 ||
            (kind != QLatin1String("day") && kind != QLatin1String("event"))) {
            *error = QStringLiteral("Archiv: Zeilen der Ident-Nummer %1 vom %2 sind beschädigt.")
                         .arg(ident)
                         .arg(summed.value(0).toString());
            return false;
        }
        person->addSummed(day, code, static_cast<std::uint64_t>(seconds), count, kind == QLatin1String("event"));
        names.emplace_back(summed.value(6).toString(), code, summed.value(3).toString());
    }
    if (summed.lastError().isValid())
        return failed(summed, error);
    while (whole.next()) {
        StoredRow stored{whole.value(1), whole.value(2), whole.value(3), whole.value(4), whole.value(5),
                         whole.value(6), whole.value(7), whole.value(8), whole.value(9)};
        ArchiveRecord record;
        QString why;
        if (!stored.decode(&record, &why)) {
            *error = QStringLiteral("Archiv: Zeile %1: %2").arg(whole.value(0).toString(), why);
            return false;
        }
        person->add(record);
        names.emplace_back(record.start, record.code, record.name);
    }
    if (whole.lastError().isValid())
        return failed(whole, error);
    std::stable_sort(names.begin(), names.end(),
                     [](const auto& a, const auto& b) { return std::get<0>(a) < std::get<0>(b); });
    for (const auto& [start, code, name] : names)
        person->nameKey(code, name);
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
