/*
 * Stores, withdraws and reads the rows of the corrections table. Add checks the reason, and for
 * End, Change and Remove it looks the targeted row up again so the stored target is the exact
 * recorded one. It then checks the new values against that row's start and end. Inside one write
 * transaction, Add guards the closed months of every day the correction touches and invalidates
 * balance checkpoints from the first of those days. It also refuses a second active correction of
 * the same period, looks up the key's name, inserts the row and appends a log line. Withdraw takes
 * the same guard, invalidate and log steps, but it marks the row as withdrawn instead of deleting
 * it. Read builds its WHERE clause from whichever bounds are given.
 */
#include "archive/Corrections.h"

#include "archive/Actor.h"
#include "archive/BookLog.h"
#include "archive/BalanceCheckpoints.h"
#include "archive/BookWrite.h"
#include "archive/MonthCloses.h"
#include "archive/WriteTransaction.h"

#include <QSqlQuery>

#include <algorithm>

namespace archive {

namespace {

constexpr int kMaxReason = 500;
// The same format writes and parses new_start, new_end, made_at and withdrawn_at, so the stored
// text and correctionOf agree. Being fixed-width, it also sorts in time order when compared as
// text.
constexpr char kStamp[] = "yyyy-MM-dd HH:mm:ss";

// An invalid moment gives empty text, which textOrNull then turns into a string-typed variant
// without a value.
QString stamp(const QDateTime& at) { return at.isValid() ? at.toString(QLatin1String(kStamp)) : QString(); }
// Used for target, new_start and new_end, which are unset for some kinds.
QVariant textOrNull(const QString& text) { return text.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text); }
QString dotted(QDate day) { return day.toString(QStringLiteral("dd.MM.yyyy")); }

// The check runs on the trimmed text, and the callers store that trimmed form. Empty text is
// refused, as is text over 500 characters or any control character, which includes tab and
// newline.
bool checkReason(const QString& reason, QString* error)
{
    const QString trimmed = reason.trimmed();
    if (trimmed.isEmpty()) {
        *error = QStringLiteral("Archiv: Eine Korrektur braucht eine Begründung (--reason TEXT).");
        return false;
    }
    if (trimmed.size() > kMaxReason ||
        std::any_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c.category() == QChar::Other_Control; })) {
        *error = QStringLiteral("Archiv: Eine Begründung hat höchstens %1 Zeichen und keine Steuerzeichen.").arg(kMaxReason);
        return false;
    }
    return true;
}

// Column indexes follow the SELECT lists in Withdraw and Read, from id at 0 to withdrawn_reason at
// 16. A kind word FromWord does not know leaves the default kind Acknowledge.
Correction correctionOf(const QSqlQuery& q)
{
    Correction c;
    c.id = q.value(0).toLongLong();
    c.ident = static_cast<std::int32_t>(q.value(1).toLongLong());
    Correction::FromWord(q.value(2).toString(), &c.kind);
    c.day = QDate::fromString(q.value(3).toString(), Qt::ISODate);
    c.target = StoredStart(q.value(4).toString());
    c.targetCode = q.value(5).toInt();
    c.targetSeq = q.value(6).toInt();
    c.newStart = QDateTime::fromString(q.value(7).toString(), QLatin1String(kStamp));
    c.newEnd = QDateTime::fromString(q.value(8).toString(), QLatin1String(kStamp));
    c.newCode = q.value(9).toInt();
    c.newName = q.value(10).toString();
    c.reason = q.value(11).toString();
    c.actor = q.value(12).toString();
    c.madeAt = q.value(13).toString();
    c.withdrawnAt = q.value(14).toString();
    c.withdrawnBy = q.value(15).toString();
    c.withdrawnReason = q.value(16).toString();
    return c;
}

// Builds the local moment from the stored day and its seconds since midnight. For example,
// clockSecond 59340 gives 16:29:00.
QDateTime startOf(const StoredStart& start)
{
    return QDateTime(start.day, QTime::fromMSecsSinceStartOfDay(start.clockSecond * 1000));
}

// The days a correction touches: its own, and those its new start and end fall on.
std::pair<QDate, QDate> daysOf(const Correction& c)
{
    // An End on 13.11. with a new end of 14.11. 00:30 gives 13.11. to 14.11., so both months are
    // guarded when the period crosses a month's end.
    QDate from = c.day, to = c.day;
    for (const QDateTime& at : {c.newStart, c.newEnd})
        if (at.isValid()) {
            from = std::min(from, at.date());
            to = std::max(to, at.date());
        }
    return {from, to};
}

// The name key `code` of `ident` was last recorded with; empty when never.
bool keyName(QSqlDatabase db, std::int32_t ident, int code, QString* name, QString* error)
{
    // The callback runs only when such a row exists, so *name is written only then.
    return BookWrite::Read(db,
                           QStringLiteral("SELECT name FROM records WHERE ident = :ident AND code = :code AND "
                                          "kind = 'event' ORDER BY start DESC LIMIT 1"),
                           {{":ident", ident}, {":code", code}}, [&](const QSqlQuery& q) {
                               *name = q.value(0).toString();
                               return true;
                           }, error);
}

} // namespace

// With anySecond the window runs from the given second to 59 seconds later, for example 16:29:00
// to 16:29:59. Without it the window is that single second. The bounds are compared with start as
// text.
bool Corrections::FindPeriod(Archive& archive, std::int32_t ident, const QDateTime& start, bool anySecond, int code,
                             Correction* c, std::optional<QDateTime>* end, QString* error)
{
    const QString from = start.toString(QLatin1String(kStamp));
    const QString to = start.addSecs(anySecond ? 59 : 0).toString(QLatin1String(kStamp));
    struct Found {
        QString start;
        int code, seq;
        qint64 duration;
        bool open;
    };
    std::vector<Found> found;
    if (!BookWrite::Read(archive,
                         QStringLiteral("SELECT start, code, seq, duration, open FROM records WHERE ident = :ident AND "
                                        "kind = 'event' AND start >= :from AND start <= :to AND code >= 1 AND code <= 20 "
                                        "ORDER BY start, id"),
                         {{":ident", ident}, {":from", from}, {":to", to}}, [&](const QSqlQuery& q) {
                             // Rows of other keys are fetched and dropped here rather than
                             // filtered in SQL; a code of 0 keeps every key from 1 to 20.
                             const int key = q.value(1).toInt();
                             if (code == 0 || key == code)
                                 found.push_back({q.value(0).toString(), key, q.value(2).toInt(), q.value(3).toLongLong(),
                                                  q.value(4).toInt() != 0});
                             return true;
                         }, error))
        return false;
    // The message shows seconds only when an exact second was asked for, matching how the period
    // was named.
    const QString when = start.toString(anySecond ? QStringLiteral("dd.MM.yyyy HH:mm") : QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    if (found.empty()) {
        *error = QStringLiteral("Archiv: Die Ident-Nummer %1 hat am %2 keinen Zeitraum%3, der dann beginnt.")
                     .arg(ident)
                     .arg(when, code ? QStringLiteral(" auf F%1").arg(code, 2, 10, QLatin1Char('0')) : QString());
        return false;
    }
    // Exactly one row must match. Several rows in the same minute need the second or the key to
    // tell them apart.
    if (found.size() > 1) {
        *error = QStringLiteral("Archiv: Am %1 beginnen %2 Zeiträume der Ident-Nummer %3; mit Sekunden oder --key "
                                "ist einer gemeint.")
                     .arg(when)
                     .arg(found.size())
                     .arg(ident);
        return false;
    }
    c->ident = ident;
    c->target = StoredStart(found.front().start);
    c->targetCode = found.front().code;
    c->targetSeq = found.front().seq;
    c->day = c->target.day;
    // An open row has no end. A closed one ends at its start plus duration seconds: 16:29:00 plus
    // 1860 gives 17:00:00.
    if (found.front().open)
        end->reset();
    else
        *end = startOf(c->target).addSecs(found.front().duration);
    return true;
}

bool Corrections::Add(Archive& archive, Correction* c, QString* error)
{
    if (!checkReason(c->reason, error))
        return false;
    c->reason = c->reason.trimmed();
    const auto refuse = [&](const QString& why) {
        *error = QStringLiteral("Archiv: ") + why;
        return false;
    };
    std::optional<QDateTime> recordedEnd;
    QDateTime recordedStart;
    // The target is looked up to the exact second and on the given key. The recorded start, seq
    // and day then replace what the caller gave, so the stored correction names the row as
    // recorded.
    if (c->kind == Correction::Kind::End || c->kind == Correction::Kind::Change || c->kind == Correction::Kind::Remove) {
        Correction found;
        if (!FindPeriod(archive, c->ident, startOf(c->target), false, c->targetCode, &found, &recordedEnd, error))
            return false;
        c->target = found.target;
        c->targetSeq = found.targetSeq;
        c->day = found.day;
        recordedStart = startOf(found.target);
    }
    switch (c->kind) {
    case Correction::Kind::End:
        // End may only close an open period or shorten a recorded one. With a recorded 16:29 to
        // 18:00, an end of 17:00 passes and 18:30 is refused.
        if (!c->newEnd.isValid() || c->newEnd <= recordedStart)
            return refuse(QStringLiteral("Das Ende liegt nach dem Beginn des Zeitraums (%1).")
                              .arg(recordedStart.toString(QStringLiteral("dd.MM.yyyy HH:mm"))));
        if (recordedEnd && c->newEnd > *recordedEnd)
            return refuse(QStringLiteral("Der Zeitraum endete schon um %1; ein Ende danach wäre ein anderer Zeitraum "
                                         "(change --end).")
                              .arg(recordedEnd->toString(QStringLiteral("dd.MM.yyyy HH:mm"))));
        break;
    case Correction::Kind::Add:
        // 24 hours exactly is still accepted. The period's day is always taken from its new start,
        // whatever the caller set.
        if (!c->newStart.isValid() || !c->newEnd.isValid() || c->newEnd <= c->newStart)
            return refuse(QStringLiteral("Ein hinzugefügter Zeitraum braucht Beginn und Ende, das Ende nach dem Beginn."));
        if (c->newStart.secsTo(c->newEnd) > 24 * 3600)
            return refuse(QStringLiteral("Ein hinzugefügter Zeitraum dauert höchstens 24 Stunden."));
        if (c->newCode < 1 || c->newCode > 20)
            return refuse(QStringLiteral("Die Taste eines Zeitraums ist 1 bis 20 (--key N)."));
        c->day = c->newStart.date();
        break;
    // A change needs at least one new value. Start and end are the new ones where given and the
    // recorded ones otherwise.
    case Correction::Kind::Change: {
        if (!c->newStart.isValid() && !c->newEnd.isValid() && c->newCode == 0)
            return refuse(QStringLiteral("Eine Änderung braucht einen neuen Beginn, ein neues Ende oder eine Taste "
                                         "(--start, --end, --key)."));
        if (c->newCode != 0 && (c->newCode < 1 || c->newCode > 20))
            return refuse(QStringLiteral("Die Taste eines Zeitraums ist 1 bis 20 (--key N)."));
        const QDateTime start = c->newStart.isValid() ? c->newStart : recordedStart;
        const std::optional<QDateTime> end = c->newEnd.isValid() ? std::optional(c->newEnd) : recordedEnd;
        // A period still open has no end to keep, so a change of it must set a new end.
        if (!end)
            return refuse(QStringLiteral("Der Zeitraum lief beim Auslesen noch: Sein Ende setzt \"end\"."));
        // A new end makes a period of at most a day; a recorded end stays as it was.
        if (*end <= start || (c->newEnd.isValid() && start.secsTo(*end) > 24 * 3600))
            return refuse(QStringLiteral("Das Ende liegt nach dem Beginn, höchstens 24 Stunden danach."));
        break;
    }
    case Correction::Kind::Remove:
        break;
    // An acknowledgement names no target and needs only its day.
    case Correction::Kind::Acknowledge:
        if (!c->day.isValid())
            return refuse(QStringLiteral("Eine Bestätigung braucht den Tag."));
        break;
    }
    c->actor = Actor::Current();
    c->madeAt = QDateTime::currentDateTime().toString(QLatin1String(kStamp));
    const std::pair<QDate, QDate> days = daysOf(*c); // a pair, not a binding: a lambda takes it
    // Every step below runs in one write transaction; a false from any step makes Add return
    // false.
    return BookWrite::Transact(archive, [&](QSqlDatabase db, WriteTransaction& transaction, QString* error) {
        // The whole day range is guarded, so a correction reaching into a closed month is refused
        // before anything is written. Balances are then invalidated from the first touched day.
        if (!MonthCloses::Guard(db, c->ident, days.first, days.second,
                                QStringLiteral("die Korrektur am %1").arg(dotted(c->day)), error) ||
            !BalanceCheckpoints::Invalidate(db, c->ident, BalanceCheckpoints::FirstDayMoved(days.first), error))
            return false;
        if (c->changesRows()) {
            // One period, one correction in force: a second one would leave which applies open.
            std::vector<Correction> same;
            // Only active corrections of the same day are read. End, Change and Remove carry their
            // target's day, so any correction with the same target falls on that day.
            if (!Read(db, c->ident, c->day, c->day, false, &same, error))
                return false;
            // Add corrections never conflict, neither as the new one nor as an existing one,
            // because they name no recorded row.
            for (const Correction& other : same)
                if (other.kind != Correction::Kind::Add && other.kind != Correction::Kind::Acknowledge &&
                    c->kind != Correction::Kind::Add && other.target == c->target && other.targetCode == c->targetCode &&
                    other.targetSeq == c->targetSeq)
                    return refuse(QStringLiteral("Für diesen Zeitraum gilt schon die Korrektur Nr. %1; erst sie "
                                                 "zurücknehmen (correct withdraw %1 --reason TEXT).")
                                      .arg(other.id));
        }
        // A key name is looked up only when a key is given, for an Add or a Change with --key.
        const int code = c->kind == Correction::Kind::Add || c->newCode != 0 ? c->newCode : 0;
        if (code != 0 && !keyName(db, c->ident, code, &c->newName, error))
            return false;
        QVariant id;
        // Only PostgreSQL gets "RETURNING id". The new row's id is read from `id` after Exec.
        if (!BookWrite::Exec(db,
                             {QStringLiteral("INSERT INTO corrections (ident, kind, day, target, target_code, target_seq, "
                                             "new_start, new_end, new_code, new_name, reason, actor, made_at) VALUES "
                                             "(:ident, :kind, :day, :target, :code, :seq, :start, :end, :newcode, :name, "
                                             ":reason, :actor, :at)%1")
                                  .arg(archive.postgres() ? QStringLiteral(" RETURNING id") : QString()),
                              {{":ident", c->ident},
                               {":kind", Correction::Word(c->kind)},
                               {":day", c->day.toString(Qt::ISODate)},
                               {":target", textOrNull(c->target.day.isValid() ? c->target.text() : QString())},
                               {":code", c->targetCode},
                               {":seq", c->targetSeq},
                               {":start", textOrNull(stamp(c->newStart))},
                               {":end", textOrNull(stamp(c->newEnd))},
                               {":newcode", c->newCode},
                               {":name", c->newName},
                               {":reason", c->reason},
                               {":actor", c->actor},
                               {":at", c->madeAt}}},
                             error, nullptr, &id))
            return false;
        c->id = id.toLongLong();
        // The log line is appended in the same transaction as the insert. It holds the kind text,
        // the change description and the reason.
        LogLine line;
        line.action = QStringLiteral("Korrektur");
        line.ident = c->ident;
        line.subject = QStringLiteral("Nr. %1, %2").arg(c->id).arg(dotted(c->day));
        line.newValue = QStringLiteral("%1: %2; Grund: %3").arg(Correction::KindText(c->kind), c->changeText(), c->reason);
        return BookLog::Append(db, transaction, line, error);
    }, error);
}

bool Corrections::Withdraw(Archive& archive, qint64 id, const QString& reason, QString* error)
{
    // The reason is checked before the transaction starts. Its trimmed form is stored.
    if (!checkReason(reason, error))
        return false;
    return BookWrite::Transact(archive, [&](QSqlDatabase db, WriteTransaction& transaction, QString* error) {
        std::optional<Correction> found;
        // Withdrawn rows are read too, so "already withdrawn" can be told apart from "no such
        // correction".
        if (!BookWrite::Read(db,
                             QStringLiteral("SELECT id, ident, kind, day, target, target_code, target_seq, new_start, "
                                            "new_end, new_code, new_name, reason, actor, made_at, withdrawn_at, "
                                            "withdrawn_by, withdrawn_reason FROM corrections WHERE id = :id"),
                             {{":id", id}}, [&](const QSqlQuery& q) {
                                 found = correctionOf(q);
                                 return true;
                             }, error))
            return false;
        if (!found || !found->active()) {
            *error = found ? QStringLiteral("Archiv: Die Korrektur Nr. %1 ist schon zurückgenommen.").arg(id)
                           : QStringLiteral("Archiv: Eine Korrektur Nr. %1 gibt es nicht.").arg(id);
            return false;
        }
        // The days of the found correction are guarded, so one lying in a closed month cannot be
        // taken back.
        const auto [first, last] = daysOf(*found);
        if (!MonthCloses::Guard(db, found->ident, first, last,
                                QStringLiteral("die Rücknahme der Korrektur Nr. %1").arg(id), error) ||
            !BalanceCheckpoints::Invalidate(db, found->ident, BalanceCheckpoints::FirstDayMoved(first), error))
            return false;
        // The row is kept, and filling withdrawn_at is what makes active() false and drops it from
        // Read without `withdrawn`.
        if (!BookWrite::Exec(db,
                             {QStringLiteral("UPDATE corrections SET withdrawn_at = :at, withdrawn_by = :by, "
                                             "withdrawn_reason = :reason WHERE id = :id"),
                              {{":at", QDateTime::currentDateTime().toString(QLatin1String(kStamp))},
                               {":by", Actor::Current()},
                               {":reason", reason.trimmed()},
                               {":id", id}}},
                             error))
            return false;
        LogLine line;
        line.action = QStringLiteral("Korrektur zurückgenommen");
        line.ident = found->ident;
        line.subject = QStringLiteral("Nr. %1, %2").arg(id).arg(dotted(found->day));
        // The log keeps what the correction did as the old value.
        line.oldValue = QStringLiteral("%1: %2").arg(Correction::KindText(found->kind), found->changeText());
        line.newValue = QStringLiteral("zurückgenommen; Grund: ") + reason.trimmed();
        return BookLog::Append(db, transaction, line, error);
    }, error);
}

bool Corrections::Read(QSqlDatabase db, std::optional<std::int32_t> ident, QDate from, QDate to, bool withdrawn,
                       std::vector<Correction>* corrections, QString* error)
{
    // The vector is cleared first, so previous contents never mix with the result.
    corrections->clear();
    // "1 = 1" lets each optional condition be appended with AND.
    QString sql = QStringLiteral("SELECT id, ident, kind, day, target, target_code, target_seq, new_start, new_end, "
                                 "new_code, new_name, reason, actor, made_at, withdrawn_at, withdrawn_by, "
                                 "withdrawn_reason FROM corrections WHERE 1 = 1");
    BookWrite::Bindings bindings;
    if (ident) {
        sql += QStringLiteral(" AND ident = :ident");
        bindings.emplace_back(QStringLiteral(":ident"), *ident);
    }
    // Days are bound as ISO text, which compares like dates.
    if (from.isValid()) {
        sql += QStringLiteral(" AND day >= :from");
        bindings.emplace_back(QStringLiteral(":from"), from.toString(Qt::ISODate));
    }
    if (to.isValid()) {
        sql += QStringLiteral(" AND day <= :to");
        bindings.emplace_back(QStringLiteral(":to"), to.toString(Qt::ISODate));
    }
    if (!withdrawn)
        sql += QStringLiteral(" AND withdrawn_at IS NULL");
    sql += QStringLiteral(" ORDER BY ident, day, id");
    return BookWrite::Read(db, sql, bindings, [&](const QSqlQuery& q) {
        corrections->push_back(correctionOf(q));
        return true;
    }, error);
}

bool Corrections::Read(Archive& archive, std::optional<std::int32_t> ident, QDate from, QDate to, bool withdrawn,
                       std::vector<Correction>* corrections, QString* error)
{
    // Uses the archive's named connection and asks Qt not to open it.
    return Read(QSqlDatabase::database(archive.connectionName(), false), ident, from, to, withdrawn, corrections, error);
}

} // namespace archive
