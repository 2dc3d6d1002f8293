/*
 * Adds, removes and lists overtime payouts in table payouts. Add first normalises the month to its
 * first day and trims the reason, then checks both, the hours and the reason text. It stamps actor
 * and time and does its writes inside one BookWrite::Transact. Remove reads the row first, because
 * the guard, the balance invalidation and the log line all need its ident and month. Both writers
 * keep one order: the guard against closed months, then BalanceCheckpoints::Invalidate from the
 * payout's month, then the insert or delete, then the log line. Read turns down the whole list at
 * the first row outside Add's bounds.
 */
#include "archive/Payouts.h"

#include "archive/Actor.h"
#include "archive/BookLog.h"
#include "archive/BalanceCheckpoints.h"
#include "archive/BookWrite.h"
#include "archive/MonthCloses.h"
#include "archive/SupportedDays.h"
#include "archive/WriteTransaction.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QVariant>

namespace archive {

namespace {

// The reason's limit, counted in QString units, after trimming.
constexpr int kReasonLength = 200;

QString monthText(QDate month) { return month.toString(QStringLiteral("MM.yyyy")); }

// "12:30" of whole minutes.
QString hoursText(std::int64_t seconds)
{
    // Hours are not padded and leftover seconds are dropped: 45000 seconds gives 12 hours and 1800
    // / 60 = 30 minutes, so "12:30"; 360000 gives "100:00".
    return QStringLiteral("%1:%2").arg(seconds / 3600).arg(seconds % 3600 / 60, 2, 10, QLatin1Char('0'));
}

// The text of the log line for Add (new value) and Remove (old value), e.g. "12:30; Grund:
// Projektende".
QString logText(const Payout& p) { return QStringLiteral("%1; Grund: %2").arg(hoursText(p.seconds), p.reason); }

// The payouts a closed month of `ident` in or after `month` was closed with.
bool guard(QSqlDatabase db, std::int32_t ident, QDate month, QString* error)
{
    // A null end means no end. Any closed month of the ident from the payout's month onward
    // refuses, because the payout lowers that month's Saldo and every later one.
    return MonthCloses::Guard(db, ident, month, QDate(), QStringLiteral("die Auszahlung im %1").arg(monthText(month)),
                              error);
}

} // namespace

bool Payouts::Add(Archive& archive, Payout* payout, QString* error)
{
    // Any day of the month names the month: the 17th becomes the 1st. The guard, the checkpoints
    // and Read's day() == 1 check all rely on this.
    payout->month = QDate(payout->month.year(), payout->month.month(), 1);
    payout->reason = payout->reason.trimmed();
    if (!SupportedDays::Contains(payout->month)) {
        *error = QStringLiteral("Archiv: ") + SupportedDays::RangeText();
        return false;
    }
    // More than zero, at most kLargest (1000 hours) and whole minutes: 5430 seconds (90.5 minutes)
    // is refused, 5400 is taken.
    if (payout->seconds <= 0 || payout->seconds > kLargest || payout->seconds % 60 != 0) {
        *error = QStringLiteral("Archiv: Eine Auszahlung ist mehr als 0:00 und höchstens %1 Stunden, in ganzen Minuten.")
                     .arg(kLargest / 3600);
        return false;
    }
    // Trimming removes only the ends, so a tab or line break inside the reason is still caught by
    // the control-character test.
    if (payout->reason.isEmpty() || payout->reason.size() > kReasonLength ||
        std::any_of(payout->reason.begin(), payout->reason.end(), [](QChar c) { return c.category() == QChar::Other_Control; })) {
        *error = QStringLiteral("Archiv: Eine Auszahlung braucht eine Begründung von höchstens %1 Zeichen ohne "
                                "Steuerzeichen.")
                     .arg(kReasonLength);
        return false;
    }
    // Set before the transaction, so *payout carries them even when a later step fails.
    payout->actor = Actor::Current();
    payout->madeAt = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Each step short-circuits. The first false ends the lambda, and that false, with *error, is
    // what Transact receives.
    return BookWrite::Transact(archive, [&](QSqlDatabase db, WriteTransaction& transaction, QString* error) {
        // The month's Saldo and every later one move.
        if (!guard(db, payout->ident, payout->month, error) ||
            !BalanceCheckpoints::Invalidate(db, payout->ident, payout->month, error))
            return false;
        QVariant id;
        // The new id comes back through Exec's last argument; on PostgreSQL the statement asks for
        // it with RETURNING id. The month is stored as ISO text of its first day.
        if (!BookWrite::Exec(db,
                             {QStringLiteral("INSERT INTO payouts (ident, month, seconds, reason, actor, made_at) VALUES "
                                             "(:ident, :month, :seconds, :reason, :actor, :at)%1")
                                  .arg(archive.postgres() ? QStringLiteral(" RETURNING id") : QString()),
                              {{":ident", payout->ident},
                               {":month", payout->month.toString(Qt::ISODate)},
                               {":seconds", static_cast<qint64>(payout->seconds)},
                               {":reason", payout->reason},
                               {":actor", payout->actor},
                               {":at", payout->madeAt}}},
                             error, nullptr, &id))
            return false;
        payout->id = id.toLongLong();
        LogLine line;
        line.action = QStringLiteral("Auszahlung");
        line.ident = payout->ident;
        // The subject names the payout by id and month ("Nr. 17, MM.yyyy"), so its add and remove
        // lines pair up in the log.
        line.subject = QStringLiteral("Nr. %1, %2").arg(payout->id).arg(monthText(payout->month));
        line.newValue = logText(*payout);
        return BookLog::Append(db, transaction, line, error);
    }, error);
}

bool Payouts::Remove(Archive& archive, qint64 id, QString* error)
{
    return BookWrite::Transact(archive, [&](QSqlDatabase db, WriteTransaction& transaction, QString* error) {
        // Stays empty when no row has the id, which is how the missing payout is told apart below.
        // Actor and time are left empty because the log line uses only hours and reason.
        std::optional<Payout> found;
        if (!BookWrite::Read(db, QStringLiteral("SELECT ident, month, seconds, reason FROM payouts WHERE id = :id"),
                             {{":id", id}}, [&](const QSqlQuery& q) {
                                 found = Payout{id, static_cast<std::int32_t>(q.value(0).toLongLong()),
                                                QDate::fromString(q.value(1).toString(), Qt::ISODate),
                                                q.value(2).toLongLong(), q.value(3).toString(), {}, {}};
                                 return true;
                             }, error))
            return false;
        if (!found) {
            *error = QStringLiteral("Archiv: Es gibt keine Auszahlung Nr. %1.").arg(id);
            return false;
        }
        // Same order as in Add. The guard comes before the delete, so a closed month leaves the
        // row in place.
        if (!guard(db, found->ident, found->month, error) ||
            !BalanceCheckpoints::Invalidate(db, found->ident, found->month, error) ||
            !BookWrite::Exec(db, {QStringLiteral("DELETE FROM payouts WHERE id = :id"), {{":id", id}}}, error))
            return false;
        LogLine line;
        line.action = QStringLiteral("Auszahlung");
        line.ident = found->ident;
        line.subject = QStringLiteral("Nr. %1, %2").arg(id).arg(monthText(found->month));
        // Logged as the old value with no new one: the payout goes away.
        line.oldValue = logText(*found);
        return BookLog::Append(db, transaction, line, error);
    }, error);
}

bool Payouts::Read(Archive& archive, std::optional<std::int32_t> ident, std::vector<Payout>* payouts, QString* error)
{
    // Cleared first; on a failure it holds the rows read so far.
    payouts->clear();
    // The WHERE clause and its binding are added together, only when an ident is given.
    return BookWrite::Read(
        archive,
        QStringLiteral("SELECT id, ident, month, seconds, reason, actor, made_at FROM payouts%1 ORDER BY ident, month, id")
            .arg(ident ? QStringLiteral(" WHERE ident = :ident") : QString()),
        ident ? BookWrite::Bindings{{QStringLiteral(":ident"), *ident}} : BookWrite::Bindings{},
        [&](const QSqlQuery& q) {
            // Columns in SELECT order: id, ident, month, seconds, reason, actor, made_at.
            Payout p{q.value(0).toLongLong(), static_cast<std::int32_t>(q.value(1).toLongLong()),
                     QDate::fromString(q.value(2).toString(), Qt::ISODate), q.value(3).toLongLong(), q.value(4).toString(),
                     q.value(5).toString(), q.value(6).toString()};
            // A payout outside the archive's days or beyond its bounds is none this program stored.
            if (!SupportedDays::Contains(p.month) || p.month.day() != 1 || p.seconds <= 0 || p.seconds > kLargest) {
                *error = QStringLiteral("Archiv: Eine Zeile der Tabelle payouts ist beschädigt (Nr. %1).").arg(p.id);
                return false;
            }
            payouts->push_back(std::move(p));
            return true;
        },
        error);
}

} // namespace archive
