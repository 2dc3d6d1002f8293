/*
 * Keeps the working-time book's own tables (week plans, settings, company holidays, absences,
 * opening balances, readout notes) and answers span, ident and open-period questions about the
 * archive's rows. Every change goes through write into one BookWrite transaction, where a guard
 * reads the old value into the log line, refuses what reaches a closed month through MonthCloses
 * and drops the kept balances the change reaches through BalanceCheckpoints. Reads go through
 * read, whose row callback can stop the query early. Each stored day and number read back is
 * checked, and one no change here could have written is reported as damage.
 */
#include "archive/WorktimeBook.h"

#include "archive/BalanceCheckpoints.h"
#include "archive/BookWrite.h"
#include "archive/IdentWalk.h"
#include "archive/MonthCloses.h"
#include "archive/RowCursor.h"
#include "archive/SupportedDays.h"
#include "archive/WriteTransaction.h"

#include "records/DataImage.h"

#include <QSqlDatabase>
#include <QStringList>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <type_traits>
#include <utility>

namespace archive {

namespace {

// Seconds of a day: the upper bound of one day's target and the unit of kMaxBalance.
constexpr std::int64_t kDay = 24 * 3600;
// Longest trimmed setting value or company holiday name, counted in QString's UTF-16 units.
constexpr int kSettingLength = 200;
// 100 * 366 * 86400 = 3162240000 seconds, beyond a 32-bit int, hence the LL; an opening balance
// lies within this either side of zero.
constexpr std::int64_t kMaxBalance = 100LL * 366 * kDay;

// The yyyy-MM-dd form days are stored in; bounds on a row's start are bound as this text, and a
// start on that day compares at or above it.
QString iso(QDate day) { return day.toString(Qt::ISODate); }
// A stored day; null for one that is no day of the archive's (SupportedDays): damage.
QDate dayOf(const QVariant& value)
{
    // Text that is not an ISO day parses to an invalid date, which Contains rejects just as it
    // rejects a day outside the range.
    const QDate day = QDate::fromString(value.toString(), Qt::ISODate);
    return SupportedDays::Contains(day) ? day : QDate();
}

// A day given to be stored: false with *error when it is none of the archive's days.
bool supported(QDate day, QString* error)
{
    // Contains also rejects an invalid day, so a caller that wants its own text for that must test
    // isValid first.
    if (SupportedDays::Contains(day))
        return true;
    *error = QStringLiteral("Archiv: ") + SupportedDays::RangeText();
    return false;
}

using Bindings = std::vector<std::pair<QString, QVariant>>;

// Runs `statements`, each with its bindings, in one write transaction of the book (BookWrite):
// `guard` first, then the statements, then `log`'s line.
bool write(Archive& archive, const std::vector<std::pair<QString, Bindings>>& statements, QString* error,
           int* changed = nullptr, LogLine log = {}, const BookWrite::Guard& guard = {})
{
    // The pairs become BookWrite statements in the same order.
    std::vector<BookWrite::Statement> made;
    for (const auto& [sql, bindings] : statements)
        made.push_back({sql, bindings});
    return BookWrite::Run(archive, made, std::move(log), error, guard, changed);
}

// `guard`, then the balances the change reaches dropped from the month of `from` on (for
// `ident`, every person when none), in the change's transaction.
BookWrite::Guard reaching(std::optional<std::int32_t> ident, QDate from, BookWrite::Guard guard)
{
    // Everything is captured by value because the guard runs later, inside the transaction; &&
    // stops at the first failing step, so a refused guard drops no balance.
    return [=](QSqlDatabase db, LogLine* log, QString* error) {
        return guard(db, log, error) && BalanceCheckpoints::Invalidate(db, ident, from, error);
    };
}

// A log line of `action` about `subject`.
LogLine logLine(const QString& action, std::optional<std::int32_t> ident, const QString& subject, const QString& newValue)
{
    LogLine line;
    line.action = action;
    line.ident = ident;
    line.subject = subject;
    line.newValue = newValue;
    return line;
}

// The dd.MM.yyyy form used in user texts and log subjects.
QString dotted(QDate day) { return day.toString(QStringLiteral("dd.MM.yyyy")); }

// The first value of `sql`'s first row, as text; empty without one.
bool firstValue(QSqlDatabase db, const QString& sql, const Bindings& bindings, QString* value, QString* error)
{
    // Cleared first, so a query with no row leaves the value empty.
    value->clear();
    // std::exchange yields true only the first time, so only the first row's value is kept while
    // later rows are still read.
    bool first = true;
    return BookWrite::Read(db, sql, bindings, [&](const QSqlQuery& q) {
        if (std::exchange(first, false))
            *value = q.value(0).toString();
        return true;
    }, error);
}

// A week's targets as the log shows them: "Mo 8:00 Di 8:00 ... So 0:00".
QString planText(const WeekPlan& plan)
{
    // Index 0 of WeekPlan::seconds is Monday, through 6 for Sunday.
    static const char* const days[] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
    QStringList parts;
    for (int i = 0; i < 7; ++i) {
        const qint64 seconds = plan.seconds[static_cast<std::size_t>(i)];
        // Hours are not padded, minutes are padded to two digits: 30600 seconds gives 8:30 (30600
        // / 3600 = 8, 30600 % 3600 / 60 = 30).
        parts << QStringLiteral("%1 %2:%3").arg(QLatin1String(days[i])).arg(seconds / 3600).arg(seconds % 3600 / 60, 2, 10, QLatin1Char('0'));
    }
    return parts.join(QLatin1Char(' '));
}

// The same of a query's seven columns from `first` on.
QString planText(const QSqlQuery& q, int first)
{
    // Columns first to first + 6 are taken as Monday to Sunday.
    WeekPlan plan;
    for (int i = 0; i < 7; ++i)
        plan.seconds[static_cast<std::size_t>(i)] = q.value(first + i).toLongLong();
    return planText(plan);
}

// A plan from `from` of `ident` holds until the next plan of the ident: the days it changes.
bool planReach(QSqlDatabase db, std::int32_t ident, QDate from, QDate* to, QString* error)
{
    QString next;
    // MIN over no rows gives NULL, which reads as empty text and so as no later plan.
    if (!firstValue(db, QStringLiteral("SELECT MIN(valid_from) FROM work_plans WHERE ident = :ident AND valid_from > :from"),
                    {{":ident", ident}, {":from", iso(from)}}, &next, error))
        return false;
    // The plan reaches the day before the next plan starts; with no later plan *to is left null.
    const QDate day = QDate::fromString(next, Qt::ISODate);
    *to = day.isValid() ? day.addDays(-1) : QDate();
    return true;
}

// Guards a plan of `ident` from `from` and notes the plan it replaces.
BookWrite::Guard planGuard(std::int32_t ident, QDate from)
{
    // The guard asks MonthCloses about the days the plan at `from` governs, from `from` to the day
    // before the next plan, and only then reads the plan being replaced.
    return [=](QSqlDatabase db, LogLine* log, QString* error) {
        QDate to;
        if (!planReach(db, ident, from, &to, error) ||
            !MonthCloses::Guard(db, ident, from, to, QStringLiteral("der Wochenplan ab dem %1").arg(dotted(from)), error))
            return false;
        // With no plan at `from` no row is read, and the log's old value is left untouched.
        return BookWrite::Read(db, QStringLiteral("SELECT mo, tu, we, th, fr, sa, su FROM work_plans WHERE ident = :ident "
                                                  "AND valid_from = :from"),
                               {{":ident", ident}, {":from", iso(from)}}, [&](const QSqlQuery& q) {
                                   log->oldValue = planText(q, 0);
                                   return true;
                               }, error);
    };
}

// Runs a query and hands each row to `row` (a row that returns false stops it).
template <typename Row>
bool read(Archive& archive, const QString& sql, const Bindings& bindings, Row row, QString* error)
{
    // A callback that returns nothing counts as returning true, so simple collectors need no
    // return statement.
    return BookWrite::Read(archive, sql, bindings, [&](const QSqlQuery& q) {
        if constexpr (std::is_same_v<decltype(row(q)), bool>) {
            return row(q);
        } else {
            row(q);
            return true;
        }
    }, error);
}

// The text for a row of `table` that this program could not have written.
QString damaged(const QString& table, const QString& what)
{
    return QStringLiteral("Archiv: Eine Zeile der Tabelle %1 ist beschädigt (%2).").arg(table, what);
}

bool hasControl(const QString& text)
{
    // True when any character is in Unicode's Cc category (tab, newline, NUL ...); trimming does
    // not remove one inside the text.
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

} // namespace

// Stores a week plan that holds from plan.validFrom until the ident's next plan, replacing any
// plan of the ident that starts the same day.
bool WorktimeBook::setPlan(std::int32_t ident, const WeekPlan& plan, QString* error)
{
    // Tested before supported so that a missing day gets its own message instead of the range
    // sentence.
    if (!plan.validFrom.isValid()) {
        *error = QStringLiteral("Archiv: Ein Wochenplan braucht den Tag, ab dem er gilt.");
        return false;
    }
    if (!supported(plan.validFrom, error))
        return false;
    // Each day's target lies in 0..86400 seconds, 24:00 included.
    for (const std::int64_t seconds : plan.seconds) {
        if (seconds < 0 || seconds > kDay) {
            *error = QStringLiteral("Archiv: Die Sollzeit eines Tages liegt zwischen 0:00 und 24:00.");
            return false;
        }
    }
    // The two keys, then the seven targets Monday to Sunday under :mo to :su.
    Bindings bindings{{":ident", ident}, {":from", iso(plan.validFrom)}};
    const char* days[] = {":mo", ":tu", ":we", ":th", ":fr", ":sa", ":su"};
    for (std::size_t i = 0; i < 7; ++i)
        bindings.emplace_back(QLatin1String(days[i]), static_cast<qint64>(plan.seconds[i]));
    // Delete then insert replaces only a plan starting that same day, leaving plans of other days
    // in place; the guard checks closed months and notes the old plan, then drops balances from
    // the plan's month on.
    return write(archive_,
                 {{QStringLiteral("DELETE FROM work_plans WHERE ident = :ident AND valid_from = :from"),
                   {{":ident", ident}, {":from", iso(plan.validFrom)}}},
                  {QStringLiteral("INSERT INTO work_plans (ident, valid_from, mo, tu, we, th, fr, sa, su) "
                                  "VALUES (:ident, :from, :mo, :tu, :we, :th, :fr, :sa, :su)"),
                   bindings}},
                 error, nullptr, logLine(QStringLiteral("Wochenplan"), ident, QStringLiteral("ab ") + dotted(plan.validFrom), planText(plan)),
                 reaching(ident, plan.validFrom, planGuard(ident, plan.validFrom)));
}

// Removes the ident's plan starting at `from`; its days fall back to the plan before it, so the
// same closed-month check and balance drop as setPlan apply.
bool WorktimeBook::removePlan(std::int32_t ident, QDate from, QString* error)
{
    int changed = 0;
    // `changed` receives the count BookWrite reports for the delete; zero is taken to mean there
    // was no plan on that day.
    if (!write(archive_,
               {{QStringLiteral("DELETE FROM work_plans WHERE ident = :ident AND valid_from = :from"),
                 {{":ident", ident}, {":from", iso(from)}}}},
               error, &changed, logLine(QStringLiteral("Wochenplan"), ident, QStringLiteral("ab ") + dotted(from), QString()),
               reaching(ident, from, planGuard(ident, from))))
        return false;
    if (changed == 0) {
        *error = QStringLiteral("Archiv: Die Ident-Nummer %1 hat keinen Wochenplan ab dem %2.")
                     .arg(ident)
                     .arg(from.toString(QStringLiteral("dd.MM.yyyy")));
        return false;
    }
    return true;
}

// Reads every plan, grouped by ident.
bool WorktimeBook::plans(std::map<std::int32_t, std::vector<WeekPlan>>* plans, QString* error)
{
    plans->clear();
    // Ordered by ident, then valid_from, so each ident's vector comes out ascending by start day.
    return read(archive_,
                QStringLiteral("SELECT ident, valid_from, mo, tu, we, th, fr, sa, su FROM work_plans "
                               "ORDER BY ident, valid_from"),
                {},
                [&](const QSqlQuery& q) {
                    // A stored day that does not parse or lies outside the range gives a null
                    // validFrom, which counts as damage.
                    WeekPlan plan{dayOf(q.value(1)), {}};
                    bool ok = plan.validFrom.isValid();
                    for (int i = 0; i < 7; ++i) {
                        bool number = false;
                        const std::int64_t seconds = q.value(2 + i).toLongLong(&number);
                        // All seven targets must be numbers in 0..86400; one bad column makes the
                        // whole row damage, and returning false stops the read with the damage
                        // text in *error.
                        ok = ok && number && seconds >= 0 && seconds <= kDay;
                        plan.seconds[static_cast<std::size_t>(i)] = seconds;
                    }
                    if (!ok)
                        *error = damaged(QStringLiteral("work_plans"), QStringLiteral("Ident-Nummer %1, ab \"%2\"")
                                                                           .arg(q.value(0).toString(), q.value(1).toString()));
                    else
                        (*plans)[static_cast<std::int32_t>(q.value(0).toLongLong())].push_back(plan);
                    return ok;
                },
                error);
}

// Sets or, with an empty value, removes a named setting, refusing the change when it decides day
// targets in a closed month.
bool WorktimeBook::setSetting(const QString& name, const QString& value, QString* error)
{
    // Whitespace at either end is dropped before the checks, so a value of spaces alone counts as
    // empty and removes the setting.
    const QString trimmed = value.trimmed();
    if (trimmed.size() > kSettingLength || hasControl(trimmed)) {
        *error = QStringLiteral("Archiv: Eine Einstellung hat höchstens %1 Zeichen und keine Steuerzeichen.")
                     .arg(kSettingLength);
        return false;
    }
    // Cf characters are tested apart from controls so that the user gets the message about
    // invisible format characters.
    if (std::any_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c.category() == QChar::Other_Format; })) {
        *error = QStringLiteral("Archiv: Eine Einstellung darf keine unsichtbaren Formatzeichen (Schreibrichtung, "
                                "Zeichen ohne Breite ...) enthalten.");
        return false;
    }
    // The old row always goes, and a new one is inserted only for a nonempty value.
    std::vector<std::pair<QString, Bindings>> statements{
        {QStringLiteral("DELETE FROM settings WHERE name = :name"), {{":name", name}}}};
    if (!trimmed.isEmpty())
        statements.push_back({QStringLiteral("INSERT INTO settings (name, value) VALUES (:name, :value)"),
                              {{":name", name}, {":value", trimmed}}});
    // The log's action names the four known settings; any other name is logged as a plain setting.
    const QString action = name == QLatin1String("land")     ? QStringLiteral("Bundesland")
                           : name == QLatin1String("office") ? QStringLiteral("Büro")
                           : name == QLatin1String("region") ? QStringLiteral("Feiertagsgebiet")
                           : name == QLatin1String("eve")    ? QStringLiteral("24./31.12.")
                                                              : QStringLiteral("Einstellung");
    // What the settings that decide a day's target change, as a closed month's refusal says it.
    const QString decides = name == QLatin1String("land")     ? QStringLiteral("das Bundesland (es bestimmt die Feiertage)")
                            : name == QLatin1String("region") ? QStringLiteral("das Feiertagsgebiet (es bestimmt die Feiertage)")
                            : name == QLatin1String("eve")    ? QStringLiteral("die Sollzeit am 24. und 31.12.")
                                                              : QString();
    return write(archive_, statements, error, nullptr, logLine(action, std::nullopt, name, trimmed),
                 [=](QSqlDatabase db, LogLine* log, QString* error) {
                     // firstValue clears the old value first, so a setting not yet stored is
                     // logged with an empty old value.
                     if (!firstValue(db, QStringLiteral("SELECT value FROM settings WHERE name = :name"), {{":name", name}},
                                     &log->oldValue, error))
                         return false;
                     // The Bundesland, its region and the rule for 24 and 31 December decide the
                     // target of days in every month: refused in a closed one, and every balance
                     // kept is made again. Other settings move no figure of the balance.
                     return decides.isEmpty() || log->oldValue == trimmed ||
                            (MonthCloses::Guard(db, std::nullopt, QDate(), QDate(), decides, error) &&
                             BalanceCheckpoints::Invalidate(db, std::nullopt, QDate(), error));
                 });
}

// An absent setting gives an empty value; empty values are never stored, since setSetting removes
// the row instead.
bool WorktimeBook::setting(const QString& name, QString* value, QString* error)
{
    value->clear();
    return read(archive_, QStringLiteral("SELECT value FROM settings WHERE name = :name"), {{":name", name}},
                [&](const QSqlQuery& q) { *value = q.value(0).toString(); }, error);
}

bool WorktimeBook::setCompanyHoliday(QDate day, const QString& name, QString* error)
{
    // After trimming, an empty name means removing the holiday on that day.
    const QString trimmed = name.trimmed();
    if (!day.isValid() || hasControl(trimmed)) {
        *error = QStringLiteral("Archiv: Ein Betriebsfeiertag braucht ein gültiges Datum und einen Namen ohne "
                                "Steuerzeichen.");
        return false;
    }
    // The size counted is the trimmed name's, in UTF-16 units.
    if (trimmed.size() > kSettingLength) {
        *error = QStringLiteral("Archiv: Der Name eines Betriebsfeiertags ist zu lang: er hat %1 Zeichen, höchstens "
                                "%2 sind erlaubt.")
                     .arg(trimmed.size())
                     .arg(kSettingLength);
        return false;
    }
    // After the isValid test this refuses only days outside the archive's range.
    if (!supported(day, error))
        return false;
    // The day's row always goes first, so a holiday's name is replaced, not added beside the old
    // one.
    std::vector<std::pair<QString, Bindings>> statements{
        {QStringLiteral("DELETE FROM company_holidays WHERE day = :day"), {{":day", iso(day)}}}};
    if (!trimmed.isEmpty())
        statements.push_back({QStringLiteral("INSERT INTO company_holidays (day, name) VALUES (:day, :name)"),
                              {{":day", iso(day)}, {":name", trimmed}}});
    return write(archive_, statements, error, nullptr,
                 logLine(QStringLiteral("Betriebsfeiertag"), std::nullopt, dotted(day), trimmed),
                 [=](QSqlDatabase db, LogLine* log, QString* error) {
                     // The present name becomes the log's old value; a day without a holiday gives
                     // an empty one.
                     if (!firstValue(db, QStringLiteral("SELECT name FROM company_holidays WHERE day = :day"),
                                     {{":day", iso(day)}}, &log->oldValue, error))
                         return false;
                     // As removePlan: removing what is not there is said, not passed over (nor logged).
                     if (trimmed.isEmpty() && log->oldValue.isEmpty()) {
                         *error = QStringLiteral("Archiv: Der %1 ist kein Betriebsfeiertag.").arg(dotted(day));
                         return false;
                     }
                     // An unchanged name touches no month and no balance; otherwise only that
                     // single day is checked against closed months, and every person's balances
                     // are dropped from it on.
                     return log->oldValue == trimmed ||
                            (MonthCloses::Guard(db, std::nullopt, day, day,
                                                QStringLiteral("der Betriebsfeiertag am %1").arg(dotted(day)), error) &&
                             BalanceCheckpoints::Invalidate(db, std::nullopt, day, error));
                 });
}

// Reads every company holiday into a map ordered by day.
bool WorktimeBook::companyHolidays(std::map<QDate, QString>* days, QString* error)
{
    days->clear();
    return read(archive_, QStringLiteral("SELECT day, name FROM company_holidays ORDER BY day"), {},
                [&](const QSqlQuery& q) {
                    // A stored day that does not parse or lies outside the range stops the read as
                    // damage.
                    const QDate day = dayOf(q.value(0));
                    if (!day.isValid()) {
                        *error = damaged(QStringLiteral("company_holidays"), QStringLiteral("Tag \"%1\"").arg(q.value(0).toString()));
                        return false;
                    }
                    (*days)[day] = q.value(1).toString();
                    return true;
                },
                error);
}

// Sets every day from `from` to `to` of the ident to `kind`, or removes every absence in those
// days when `kind` is empty.
bool WorktimeBook::setAbsence(std::int32_t ident, QDate from, QDate to, const QString& kind, QString* error)
{
    // An empty kind passes here: it means removal.
    if (!kind.isEmpty() && kind != Vacation() && kind != Sick()) {
        *error = QStringLiteral("Archiv: Eine Abwesenheit ist \"%1\" oder \"%2\", nicht \"%3\".")
                     .arg(Vacation(), Sick(), kind);
        return false;
    }
    // The limit bounds the inserts: daysTo at most 366 allows at most 367 days, both ends counted.
    if (!from.isValid() || !to.isValid() || to < from || from.daysTo(to) > 366) {
        *error = QStringLiteral("Archiv: Der Zeitraum einer Abwesenheit ist ein Tag oder Tage bis höchstens "
                                "ein Jahr, der erste nicht nach dem letzten.");
        return false;
    }
    // Both ends are checked, since a valid span can start inside the range and end beyond it.
    if (!supported(from, error) || !supported(to, error))
        return false;
    // Every absence of the ident in the span goes first, whatever its kind, so afterwards each day
    // holds exactly `kind` or nothing.
    std::vector<std::pair<QString, Bindings>> statements{
        {QStringLiteral("DELETE FROM absences WHERE ident = :ident AND day >= :from AND day <= :to"),
         {{":ident", ident}, {":from", iso(from)}, {":to", iso(to)}}}};
    // An empty kind makes the loop condition false at once, so nothing is inserted.
    for (QDate day = from; !kind.isEmpty() && day <= to; day = day.addDays(1))
        statements.push_back({QStringLiteral("INSERT INTO absences (ident, day, kind) VALUES (:ident, :day, :kind)"),
                              {{":ident", ident}, {":day", iso(day)}, {":kind", kind}}});
    // A single day is logged on its own, several as the first and last joined by "bis".
    const QString span = from == to ? dotted(from) : dotted(from) + QStringLiteral(" bis ") + dotted(to);
    return write(archive_, statements, error, nullptr, logLine(QStringLiteral("Abwesenheit"), ident, span, kind),
                 [=](QSqlDatabase db, LogLine* log, QString* error) {
                     // The old value lists each stored day with its kind, comma separated, in day
                     // order.
                     QStringList old;
                     return BookWrite::Read(db, QStringLiteral("SELECT day, kind FROM absences WHERE ident = :ident AND "
                                                               "day >= :from AND day <= :to ORDER BY day"),
                                            {{":ident", ident}, {":from", iso(from)}, {":to", iso(to)}},
                                            [&](const QSqlQuery& q) {
                                                // dayOf gives a null date for a damaged day, which
                                                // dotted turns into empty text instead of failing
                                                // the guard.
                                                old << dotted(dayOf(q.value(0))) + QLatin1Char(' ') + q.value(1).toString();
                                                return true;
                                            }, error) &&
                            (log->oldValue = old.join(QStringLiteral(", ")), true) &&
                            MonthCloses::Guard(db, ident, from, to, QStringLiteral("die Abwesenheit %1").arg(span), error) &&
                            BalanceCheckpoints::Invalidate(db, ident, from, error);
                 });
}

// Reads the absences of one ident, or of every ident when none is given, keyed by ident and day.
bool WorktimeBook::absences(std::optional<std::int32_t> ident, std::map<std::pair<std::int32_t, QDate>, QString>* days,
                            QString* error)
{
    days->clear();
    Bindings bindings;
    // Without an ident the query has no placeholder and needs no binding.
    if (ident)
        bindings.emplace_back(QStringLiteral(":ident"), *ident);
    return read(archive_,
                ident ? QStringLiteral("SELECT ident, day, kind FROM absences WHERE ident = :ident ORDER BY day")
                      : QStringLiteral("SELECT ident, day, kind FROM absences ORDER BY ident, day"),
                bindings,
                [&](const QSqlQuery& q) {
                    const QString kind = q.value(2).toString();
                    const QDate day = dayOf(q.value(1));
                    // A kind other than the two that setAbsence writes is damage, just like a bad
                    // day.
                    if (!day.isValid() || (kind != Vacation() && kind != Sick())) {
                        *error = damaged(QStringLiteral("absences"), QStringLiteral("Ident-Nummer %1, Tag \"%2\"")
                                                                         .arg(q.value(0).toString(), q.value(1).toString()));
                        return false;
                    }
                    (*days)[{static_cast<std::int32_t>(q.value(0).toLongLong()), day}] = kind;
                    return true;
                },
                error);
}

// Stores the ident's one opening balance, valid from the start of balance.day.
bool WorktimeBook::setOpeningBalance(std::int32_t ident, const OpeningBalance& balance, QString* error)
{
    if (!balance.day.isValid()) {
        *error = QStringLiteral("Archiv: Ein Anfangssaldo braucht den Tag, an dessen Beginn er gilt.");
        return false;
    }
    if (!supported(balance.day, error))
        return false;
    // Both bounds are inclusive: exactly ±kMaxBalance is accepted.
    if (balance.seconds < -kMaxBalance || balance.seconds > kMaxBalance) {
        *error = QStringLiteral("Archiv: Ein Anfangssaldo liegt innerhalb von 100 Jahren.");
        return false;
    }
    // The delete removes the ident's previous balance whatever its day, so after the insert the
    // ident has exactly one.
    return write(archive_,
                 {{QStringLiteral("DELETE FROM opening_balances WHERE ident = :ident"), {{":ident", ident}}},
                  {QStringLiteral("INSERT INTO opening_balances (ident, day, seconds) VALUES (:ident, :day, :seconds)"),
                   {{":ident", ident}, {":day", iso(balance.day)}, {":seconds", static_cast<qint64>(balance.seconds)}}}},
                 error, nullptr,
                 logLine(QStringLiteral("Anfangssaldo"), ident, QString(),
                         QStringLiteral("%1 s zu Beginn des %2").arg(balance.seconds).arg(dotted(balance.day))),
                 [=](QSqlDatabase db, LogLine* log, QString* error) {
                     // oldDay stays null when the ident had no balance; a damaged stored day also
                     // gives null.
                     QDate oldDay;
                     if (!BookWrite::Read(db, QStringLiteral("SELECT day, seconds FROM opening_balances WHERE ident = :ident"),
                                          {{":ident", ident}}, [&](const QSqlQuery& q) {
                                              // The old value is built in the same text as the new
                                              // one, so an identical balance compares equal below.
                                              oldDay = dayOf(q.value(0));
                                              log->oldValue = QStringLiteral("%1 s zu Beginn des %2")
                                                                  .arg(q.value(1).toLongLong())
                                                                  .arg(dotted(oldDay));
                                              return true;
                                          }, error))
                         return false;
                     // The balance runs from its day on through every month after it.
                     const QDate from = oldDay.isValid() ? std::min(oldDay, balance.day) : balance.day;
                     // Equal texts mean the same seconds and the same day, so nothing is checked
                     // or dropped; otherwise the drop gets a null day, as setSetting passes for
                     // every balance kept, here for the ident alone.
                     return log->oldValue == log->newValue ||
                            (MonthCloses::Guard(db, ident, from, QDate(), QStringLiteral("der Anfangssaldo"), error) &&
                             BalanceCheckpoints::Invalidate(db, ident, QDate(), error));
                 });
}

// Reads every ident's opening balance.
bool WorktimeBook::openingBalances(std::map<std::int32_t, OpeningBalance>* balances, QString* error)
{
    balances->clear();
    // No ORDER BY is needed: the map orders by ident.
    return read(archive_, QStringLiteral("SELECT ident, day, seconds FROM opening_balances"), {},
                [&](const QSqlQuery& q) {
                    bool number = false;
                    const QDate day = dayOf(q.value(1));
                    const std::int64_t seconds = q.value(2).toLongLong(&number);
                    // A balance beyond a hundred years of days is no balance anyone entered.
                    if (!day.isValid() || !number || seconds < -kMaxBalance || seconds > kMaxBalance) {
                        *error = damaged(QStringLiteral("opening_balances"),
                                         QStringLiteral("Ident-Nummer %1").arg(q.value(0).toString()));
                        return false;
                    }
                    (*balances)[static_cast<std::int32_t>(q.value(0).toLongLong())] = {day, seconds};
                    return true;
                },
                error);
}

// Gives the days of the ident's first and last row, both null for an ident with no rows.
bool WorktimeBook::span(std::int32_t ident, QDate* first, QDate* last, QString* error)
{
    *first = *last = QDate();
    // A row outside the archive's days would stretch the span to it: it is damage, said.
    if (!archive_.startsInside(ident, error))
        return false;
    // Look-ups in the index (ident, start): MIN and MAX in one select would read every row
    // of the ident.
    return read(archive_,
                QStringLiteral("SELECT (SELECT start FROM records WHERE ident = :first ORDER BY start, id LIMIT 1), "
                               "(SELECT start FROM records WHERE ident = :last ORDER BY start DESC, id DESC LIMIT 1), "
                               "(SELECT id FROM records WHERE ident = :first2 ORDER BY start, id LIMIT 1), "
                               "(SELECT id FROM records WHERE ident = :last2 ORDER BY start DESC, id DESC LIMIT 1)"),
                {{":first", ident}, {":last", ident}, {":first2", ident}, {":last2", ident}},
                [&](const QSqlQuery& q) {
                    *first = QDate::fromString(q.value(0).toString().left(10), Qt::ISODate);
                    *last = QDate::fromString(q.value(1).toString().left(10), Qt::ISODate);
                    // Only a look-up that found a row (a non-null id) is checked; left(10) takes a
                    // start's day part, and one that does not parse fails Contains just as one
                    // outside the range does.
                    for (const auto& [day, id] : {std::pair{*first, q.value(2)}, std::pair{*last, q.value(3)}}) {
                        if (!id.isNull() && !SupportedDays::Contains(day)) {
                            *error = RowCursor::DamagedText(id.toLongLong(), QStringLiteral("Spalte start"));
                            *first = *last = QDate();
                            return false;
                        }
                    }
                    return true;
                },
                error);
}

// Lists the idents with at least one row whose start lies in from..to, either end open when null.
bool WorktimeBook::idents(QDate from, QDate to, std::vector<std::int32_t>* idents, QString* error)
{
    idents->clear();
    // The ident binding comes first so each step of the walk can replace its value in place.
    QString sql = QStringLiteral("SELECT 1 FROM records WHERE ident = :ident");
    Bindings bindings{{QStringLiteral(":ident"), 0}};
    if (from.isValid()) {
        sql += QStringLiteral(" AND start >= :from");
        bindings.emplace_back(QStringLiteral(":from"), iso(from));
    }
    if (to.isValid()) {
        // The bound is the next day's text, exclusive, so a start on `to` at any time of day sorts
        // below it.
        sql += QStringLiteral(" AND start < :to");
        bindings.emplace_back(QStringLiteral(":to"), iso(to.addDays(1)));
    }
    sql += QStringLiteral(" LIMIT 1");
    // Ident after ident through the index, each asked for one row in the days: a look-up per
    // ident, not a scan of every row of the days.
    IdentWalk walk(QSqlDatabase::database(archive_.connectionName(), false), ArchiveFilter{});
    // Returning false from the callback, with *error set by the failed read, ends the walk.
    return walk.each([&](std::int32_t ident) {
        bindings.front().second = ident;
        bool any = false;
        // The callback only notes that a row exists; LIMIT 1 keeps it to one.
        if (!read(archive_, sql, bindings, [&](const QSqlQuery&) { any = true; }, error))
            return false;
        if (any)
            idents->push_back(ident);
        return true;
    }, error);
}

// Tells whether the ident's last key event or Aus before `day` is a key event, that is whether a
// work period is still open at the start of `day`.
bool WorktimeBook::workOpenAt(std::int32_t ident, QDate day, bool* open, QString* error)
{
    *open = false;
    // Ordered by start then id, newest first; with no such row *open stays false, as it does after
    // an Aus.
    return read(archive_,
                QStringLiteral("SELECT code FROM records WHERE ident = :ident AND kind = 'event' AND start < :day "
                               "AND ((code >= 1 AND code <= 20) OR code = :aus) ORDER BY start DESC, id DESC LIMIT 1"),
                {{QStringLiteral(":ident"), ident},
                 {QStringLiteral(":day"), iso(day)},
                 {QStringLiteral(":aus"), int{records::DataImage::kStateAus}}},
                [&](const QSqlQuery& q) { *open = q.value(0).toInt() != records::DataImage::kStateAus; }, error);
}

bool WorktimeBook::noteReadout(const ReadoutNote& note, QString* error)
{
    // A missing day is bound as a null of string type, so the column gets NULL rather than empty
    // text.
    const auto dayOrNull = [](QDate day) { return day.isValid() ? QVariant(iso(day)) : QVariant(QMetaType(QMetaType::QString)); };
    // ON CONFLICT DO NOTHING keeps a readout's first note: noting it again changes no row. No log
    // line and no guard go with it.
    return write(archive_,
                 {{QStringLiteral("INSERT INTO readouts (readout, ident, read_at, first_day, last_day, entries, "
                                  "day_records, full_memory) VALUES (:readout, :ident, :read, :first, :last, :entries, "
                                  ":days, :full) ON CONFLICT (readout) DO NOTHING"),
                   {{":readout", note.readout},
                    {":ident", note.ident},
                    {":read", note.readAt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
                    {":first", dayOrNull(note.firstDay)},
                    {":last", dayOrNull(note.lastDay)},
                    {":entries", note.entries},
                    {":days", note.dayRecords},
                    {":full", note.full ? 1 : 0}}}},
                 error);
}

// Reads the notes of one ident, or of every ident.
bool WorktimeBook::readouts(std::vector<ReadoutNote>* notes, QString* error, std::optional<std::int32_t> ident)
{
    return readNotes(ident ? QStringLiteral(" WHERE ident = :ident") : QString(),
                     ident ? Bindings{{QStringLiteral(":ident"), *ident}} : Bindings{}, notes, error);
}

// Reads the ident's notes that the checks need to judge the days from `from` on, not every note of
// the ident.
bool WorktimeBook::readoutsFrom(std::int32_t ident, QDate from, std::vector<ReadoutNote>* notes, QString* error)
{
    // Midnight at the start of `from`, in the read_at text form; notes read before it are
    // candidates for where the walk must start.
    const QString before = from.toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
    // Each placeholder once: PostgreSQL's driver binds by position.
    Bindings bindings;
    // Six names, each bound once in order: the i names get the ident, the b names the midnight
    // text.
    for (const char* n : {":i1", ":b1", ":i2", ":b2", ":i3", ":b3"})
        bindings.emplace_back(QLatin1String(n), n[1] == 'i' ? QVariant(ident) : QVariant(before));
    // The checks walk the notes in order, each carrying the last day covered and the last
    // day lost to a full memory to the next: the notes from the earliest that decides these
    // at `from` on give them as all the notes do. The earliest day held is the notes' minimum.
    QString low, earliest;
    // low is the earliest of three read times before `from`: the last readout, the last
    // full-memory readout, and the readout with the latest last_day (the earliest read among
    // ties). earliest is the readout with the earliest first_day.
    if (!firstValue(QSqlDatabase::database(archive_.connectionName(), false),
                    QStringLiteral("SELECT MIN(r) FROM ("
                                   "SELECT MAX(read_at) AS r FROM readouts WHERE ident = :i1 AND read_at < :b1 "
                                   "UNION ALL SELECT MAX(read_at) FROM readouts WHERE ident = :i2 AND read_at < :b2 "
                                   "AND full_memory = 1 "
                                   "UNION ALL SELECT read_at FROM (SELECT read_at FROM readouts WHERE ident = :i3 AND "
                                   "read_at < :b3 AND last_day IS NOT NULL ORDER BY last_day DESC, read_at LIMIT 1) AS f"
                                   ") AS e"),
                    bindings, &low, error) ||
        !firstValue(QSqlDatabase::database(archive_.connectionName(), false),
                    QStringLiteral("SELECT readout FROM readouts WHERE ident = :ident AND first_day IS NOT NULL "
                                   "ORDER BY first_day, read_at, readout LIMIT 1"),
                    {{QStringLiteral(":ident"), ident}}, &earliest, error))
        return false;
    // With no readout before `from`, MIN gives NULL and low is empty, so `before` bounds the notes
    // instead; the earliest readout is included even when it was read before that bound.
    return readNotes(QStringLiteral(" WHERE ident = :ident AND (read_at >= :low OR readout = :earliest)"),
                     {{QStringLiteral(":ident"), ident},
                      {QStringLiteral(":low"), low.isEmpty() ? before : low},
                      {QStringLiteral(":earliest"), earliest}},
                     notes, error);
}

// Reads the notes matching `where`, ordered by ident, read time and readout.
bool WorktimeBook::readNotes(const QString& where, const std::vector<std::pair<QString, QVariant>>& bindings,
                             std::vector<ReadoutNote>* notes, QString* error)
{
    notes->clear();
    // `where` goes into the SQL text as given, its values only as bindings.
    return read(archive_,
                QStringLiteral("SELECT readout, ident, read_at, first_day, last_day, entries, day_records, full_memory "
                               "FROM readouts%1 ORDER BY ident, read_at, readout")
                    .arg(where),
                bindings,
                [&](const QSqlQuery& q) {
                    // A NULL column means no day; only a day that is stored but does not parse or
                    // lies outside the range is damage.
                    const QDate first = dayOf(q.value(3)), last = dayOf(q.value(4));
                    // A day that is stored but none of the archive's would make the checks
                    // walk every day up to it.
                    if ((!q.value(3).isNull() && !first.isValid()) || (!q.value(4).isNull() && !last.isValid())) {
                        *error = damaged(QStringLiteral("readouts"), QStringLiteral("Auslesung \"%1\"").arg(q.value(0).toString()));
                        return false;
                    }
                    // Fields in column order: readout, ident, read time, first and last day,
                    // entries, day records, full memory as a bool.
                    notes->push_back({q.value(0).toString(), static_cast<std::int32_t>(q.value(1).toLongLong()),
                                      QDateTime::fromString(q.value(2).toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                                      first, last, q.value(5).toInt(), q.value(6).toInt(), q.value(7).toInt() != 0});
                    return true;
                },
                error);
}

// Sets each full-memory note's last entry to the latest row start of its ident at or before its
// read; every other note gets a null one.
bool WorktimeBook::lastEntries(std::vector<ReadoutNote>* notes, QString* error)
{
    // Rows are stored once, under the readout that brought them first: the last of the ident
    // up to the read is the readout's last entry, also for a readout collected again.
    const QString sql = QStringLiteral("SELECT MAX(start) FROM records WHERE ident = :ident AND start <= :read");
    for (ReadoutNote& note : *notes) {
        note.lastEntry = QDateTime();
        if (!note.full)
            continue;
        const Bindings bindings{{QStringLiteral(":ident"), note.ident},
                                {QStringLiteral(":read"), note.readAt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))}};
        if (!read(archive_, sql, bindings, [&](const QSqlQuery& q) {
                const QString start = q.value(0).toString();
                // A ten-character start is a day alone, taken at midnight; a longer one is parsed
                // as date and time, and an empty MAX over no rows gives an invalid time.
                note.lastEntry = start.size() == 10 ? QDateTime(dayOf(start), QTime(0, 0))
                                                    : QDateTime::fromString(start, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            }, error))
            return false;
    }
    // Every note has been handled; a failed query returns false above and leaves the rest unset.
    return true;
}

} // namespace archive
