#include "archive/PersonSummaries.h"

#include "archive/IdentWalk.h"

#include "archive/ArchiveQueries.h"
#include "archive/StoredRow.h"
#include "archive/WriteTransaction.h"
#include "readout/core/SummaryCsv.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <map>
#include <optional>
#include <set>

namespace archive {

namespace {

QString range(bool from, bool to)
{
    return (from ? QStringLiteral(" AND start >= :from") : QString()) + (to ? QStringLiteral(" AND start < :to") : QString());
}

// Per day and code: the summed seconds, the number of rows and of events among them, each
// row on the day of its start.
QString sums(bool from, bool to)
{
    return QStringLiteral("SELECT substr(start, 1, 10), code, SUM(duration), COUNT(*), "
                          "SUM(CASE WHEN kind = 'event' THEN 1 ELSE 0 END) FROM records WHERE ident = :ident%1 "
                          "GROUP BY substr(start, 1, 10), code")
        .arg(range(from, to));
}

// The key events that may run past midnight, whole: those that end within an hour of it by
// the clock of their start hour, or later (a day of a clock change is 23 hours long at the
// least). Their seconds are taken back from the day of their start and cut here, as a
// readout's are. (A day total's start has no hour: " 00" gives it one.)
QString longEvents(bool from, bool to)
{
    return QStringLiteral("SELECT %1 FROM records r WHERE ident = :ident%2 AND kind = 'event' AND code >= 1 "
                          "AND code <= 20 AND duration >= 79200 - CAST(substr(start || ' 00', 12, 2) AS INTEGER) * 3600")
        .arg(ArchiveQueries::Columns(), range(from, to));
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
    QSqlQuery summed(db), whole(db), named(db);
    for (QSqlQuery* q : {&summed, &whole, &named})
        q->setForwardOnly(true);
    if (!summed.prepare(sums(from.isValid(), filter.to.isValid())))
        return failed(summed, error);
    if (!whole.prepare(longEvents(from.isValid(), filter.to.isValid())))
        return failed(whole, error);
    if (!named.prepare(lastName(from.isValid(), filter.to.isValid())))
        return failed(named, error);
    for (QSqlQuery* q : {&summed, &whole, &named}) {
        q->bindValue(QStringLiteral(":ident"), ident);
        if (from.isValid())
            q->bindValue(QStringLiteral(":from"), from.toString(Qt::ISODate));
        if (filter.to.isValid())
            q->bindValue(QStringLiteral(":to"), filter.to.addDays(1).toString(Qt::ISODate));
    }

    // The long events first: cut here, and their seconds kept apart from their day's sum.
    if (!whole.exec())
        return failed(whole, error);
    struct Taken {
        qlonglong seconds = 0;
        int rows = 0;
    };
    std::map<std::pair<QString, int>, Taken> cut; // (day, code) -> what the long events took out
    while (whole.next()) {
        const StoredRow stored{whole.value(1), whole.value(2), whole.value(3), whole.value(4), whole.value(5),
                               whole.value(6), whole.value(7), whole.value(8), whole.value(9)};
        ArchiveRecord record;
        QString why;
        if (!stored.decode(&record, &why)) {
            *error = QStringLiteral("Archiv: Zeile %1: %2").arg(whole.value(0).toString(), why);
            return false;
        }
        person->add(record);
        Taken& taken = cut[{record.start.left(10), record.code}];
        taken.seconds += record.duration;
        ++taken.rows;
    }
    if (whole.lastError().isValid())
        return failed(whole, error);
    whole.finish();

    if (!summed.exec())
        return failed(summed, error);
    std::set<int> keys;
    while (summed.next()) {
        const QString dayText = summed.value(0).toString();
        const QDate day = QDate::fromString(dayText, Qt::ISODate);
        bool codeOk = false, secondsOk = false, countOk = false, eventsOk = false;
        const int code = summed.value(1).toInt(&codeOk);
        qlonglong seconds = summed.value(2).toLongLong(&secondsOk);
        const int count = summed.value(3).toInt(&countOk);
        const int events = summed.value(4).toInt(&eventsOk);
        if (!day.isValid() || !codeOk || !secondsOk || !countOk || !eventsOk || seconds < 0) {
            *error = QStringLiteral("Archiv: Zeilen der Ident-Nummer %1 vom %2 sind beschädigt.").arg(ident).arg(dayText);
            return false;
        }
        if (code >= 1 && code <= 20)
            keys.insert(code);
        if (const auto taken = cut.find({dayText, code}); taken != cut.end()) {
            if (taken->second.rows == count)
                continue; // the day's rows of the key were all long events
            seconds -= taken->second.seconds;
        }
        person->addSummed(day, code, static_cast<std::uint64_t>(seconds), count, events > 0);
    }
    if (summed.lastError().isValid())
        return failed(summed, error);
    summed.finish();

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
    IdentWalk idents(QSqlDatabase::database(archive.connection_, false), filter);
    for (;;) {
        std::int32_t ident = 0;
        const IdentWalk::Step step = idents.next(&ident, error);
        if (step != IdentWalk::Step::Ident)
            return step == IdentWalk::Step::End;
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
