// hlctl archive: what payroll takes from the book: overtime paid out, the persons' and the
// office's numbers, the wage type of each hour bucket, the buckets themselves.
#include "tools/WorktimeRun.h"

#include "archive/PayrollSettings.h"
#include "archive/Payouts.h"
#include "tools/Output.h"
#include "worktime/Hours.h"
#include "worktime/PayrollBuckets.h"
#include "worktime/WorktimeEvaluation.h"

namespace hlctl::worktimerun {

namespace {

// The month as tables and messages show it, e.g. November 2026 as 11.2026, the form the usage text
// asks of --month.
QString monthText(QDate month) { return month.toString(QStringLiteral("MM.yyyy")); }

// The bucket keys in All()'s order, joined by commas, for usage texts that list the valid areas.
QString keysText()
{
    QStringList keys;
    for (const worktime::PayrollBucket b : worktime::PayrollBuckets::All())
        keys << worktime::PayrollBuckets::Key(b);
    return keys.join(QStringLiteral(", "));
}

} // namespace

// Two forms. With --remove, exactly one number after the command word deletes that payout.
// Otherwise IDENT and H:MM add one for the --month month with a non-blank --reason, and its new
// number is printed.
int Payout(Context& c)
{
    const QStringList& args = c.call.args;
    QString error;
    if (c.call.flags.contains(QLatin1String("remove"))) {
        bool ok = false;
        // A missing argument gives an empty string, so toLongLong fails, and the size check
        // refuses that case as well.
        const qint64 id = args.value(1).toLongLong(&ok);
        if (args.size() != 2 || !ok)
            return Usage(c.err, QStringLiteral("payout --remove erwartet die Nummer der Auszahlung (archive payouts)"));
        return c.done(archive::Payouts::Remove(c.archive, id, &error), error);
    }
    archive::Payout payout;
    if (args.size() != 3 || !IdentOf(args[1], &payout.ident))
        return Usage(c.err, QStringLiteral("payout erwartet IDENT und die Stunden als H:MM, z.B. payout 7 --month "
                                           "11.2026 10:00 --reason TEXT"));
    // Zero hours are refused, as is any text Hours::Parse rejects.
    if (!worktime::Hours::Parse(args[2], &payout.seconds) || payout.seconds <= 0)
        return Usage(c.err, QStringLiteral("payout erwartet die ausgezahlten Stunden als H:MM, mehr als 0:00"));
    payout.month = MonthOption(c, QStringLiteral("payout"));
    // An invalid month from MonthOption ends with kFailed and no further text here.
    if (!payout.month.isValid())
        return kFailed;
    payout.reason = c.call.values.value(QStringLiteral("reason"));
    if (payout.reason.trimmed().isEmpty())
        return Usage(c.err, QStringLiteral("payout braucht --reason TEXT, die Begründung"));
    // Add gets the payout by pointer, and the success line prints the id it then holds.
    if (!archive::Payouts::Add(c.archive, &payout, &error))
        return Fail(c.err, error);
    PrintLine(c.out, QStringLiteral("Auszahlung Nr. %1").arg(payout.id));
    return 0;
}

// Reads all payouts and prints those of the filter's idents; an empty ident list prints every one.
int Payouts(Context& c)
{
    std::vector<archive::Payout> payouts;
    QString error;
    if (!archive::Payouts::Read(c.archive, std::nullopt, &payouts, &error))
        return Fail(c.err, error);
    const archive::ArchiveFilter& f = c.call.query.filter;
    PrintLine(c.out, QStringLiteral("Nr.\tIdent-Nummer\tName\tMonat\tStunden\tGrund\tvon\tam"));
    for (const archive::Payout& p : payouts) {
        if (!f.idents.empty() && std::find(f.idents.begin(), f.idents.end(), p.ident) == f.idents.end())
            continue;
        PrintLine(c.out, QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\t%7\t%8")
                             .arg(p.id)
                             .arg(p.ident)
                             .arg(c.label(p.ident), monthText(p.month), worktime::Hours::Text(p.seconds), p.reason,
                                  p.actor, p.madeAt));
    }
    return 0;
}

// With no further argument, lists every person that has payroll settings; with IDENT, only that
// one. With --personnel-number or --cost-centre plus IDENT, it stores the values instead of
// listing.
int Person(Context& c)
{
    const QStringList& args = c.call.args;
    archive::PayrollSettings settings(c.archive);
    std::map<std::int32_t, archive::PayrollPerson> persons;
    QString error;
    if (!settings.persons(&persons, &error))
        return Fail(c.err, error);
    std::int32_t ident = 0;
    if (args.size() > 2 || (args.size() == 2 && !IdentOf(args[1], &ident)))
        return Usage(c.err, QStringLiteral("person erwartet eine Ident-Nummer"));
    const QString number = QStringLiteral("personnel-number"), centre = QStringLiteral("cost-centre");
    if (c.call.values.contains(number) || c.call.values.contains(centre)) {
        if (args.size() != 2)
            return Usage(c.err, QStringLiteral("person --personnel-number braucht die Ident-Nummer"));
        // operator[] makes an empty entry for an ident not yet stored, so a new person starts from
        // blank fields.
        archive::PayrollPerson person = persons[ident];
        // Each field keeps its stored value when its option is not given.
        person.personnelNumber = c.call.values.value(number, person.personnelNumber);
        person.costCentre = c.call.values.value(centre, person.costCentre);
        // Without a personnel number, the cost centre goes with it.
        if (c.call.values.contains(number) && person.personnelNumber.trimmed().isEmpty() && !c.call.values.contains(centre))
            person.costCentre.clear();
        return c.done(settings.setPerson(ident, person, &error), error);
    }
    PrintLine(c.out, QStringLiteral("Ident-Nummer\tName\tPersonalnummer\tKostenstelle"));
    // An IDENT with no stored settings prints the header line alone.
    for (const auto& [i, p] : persons)
        if (args.size() == 1 || i == ident)
            PrintLine(c.out, QStringLiteral("%1\t%2\t%3\t%4").arg(i).arg(c.label(i), p.personnelNumber, p.costCentre));
    return 0;
}

// BEREICH NR sets the wage type of a bucket key; BEREICH --remove clears it by passing an empty
// string. Here the key must be one FromKey knows, and the wage type is only checked for being
// blank.
int WageType(Context& c)
{
    const QStringList& args = c.call.args;
    const bool remove = c.call.flags.contains(QLatin1String("remove"));
    // args[0] is the command word, so the remove form takes 2 arguments and the set form 3.
    if (args.size() != (remove ? 2 : 3))
        return Usage(c.err, QStringLiteral("wage-type erwartet BEREICH NR oder BEREICH --remove; Bereiche: ") + keysText());
    if (!worktime::PayrollBuckets::FromKey(args[1]))
        return Usage(c.err, QStringLiteral("wage-type: \"%1\" ist kein Bereich; Bereiche: %2").arg(args[1], keysText()));
    if (!remove && args[2].trimmed().isEmpty())
        return Usage(c.err, QStringLiteral("wage-type erwartet die Lohnart (1 bis 4 Ziffern); entfernen mit --remove"));
    QString error;
    return c.done(archive::PayrollSettings(c.archive).setWageType(args[1], remove ? QString() : args[2], &error), error);
}

int WageTypes(Context& c)
{
    std::map<QString, QString> types;
    QString error;
    if (!archive::PayrollSettings(c.archive).wageTypes(&types, &error))
        return Fail(c.err, error);
    PrintLine(c.out, QStringLiteral("Bereich\tName\tLohnart"));
    // One line per bucket in All()'s order, with an empty wage type where none is stored; stored
    // keys that match no bucket are not shown.
    for (const worktime::PayrollBucket b : worktime::PayrollBuckets::All()) {
        const QString key = worktime::PayrollBuckets::Key(b);
        const auto found = types.find(key);
        PrintLine(c.out, QStringLiteral("%1\t%2\t%3").arg(key, worktime::PayrollBuckets::Name(b),
                                                          found != types.end() ? found->second : QString()));
    }
    return 0;
}

// Returns false when neither --adviser nor --client is given, so the caller goes on with its other
// form. True means the call was handled here, and *status holds the exit status.
bool OfficeNumbers(Context& c, int* status)
{
    const QString adviser = QStringLiteral("adviser"), client = QStringLiteral("client");
    if (!c.call.values.contains(adviser) && !c.call.values.contains(client))
        return false;
    if (c.call.args.size() != 1) {
        *status = Usage(c.err, QStringLiteral("office --adviser, --client: ohne den Namen des Büros"));
        return true;
    }
    archive::PayrollSettings settings(c.archive);
    archive::PayrollOffice office;
    QString error;
    if (!settings.office(&office, &error)) {
        *status = Fail(c.err, error);
        return true;
    }
    // An option that is not given keeps the stored number.
    office.adviser = c.call.values.value(adviser, office.adviser);
    office.client = c.call.values.value(client, office.client);
    *status = c.done(settings.setOffice(office, &error), error);
    return true;
}

// Prints only the numbers that are set; with neither set, nothing is printed and the status is
// still 0.
int PrintOfficeNumbers(Context& c)
{
    archive::PayrollOffice office;
    QString error;
    if (!archive::PayrollSettings(c.archive).office(&office, &error))
        return Fail(c.err, error);
    if (!office.adviser.isEmpty())
        PrintLine(c.out, QStringLiteral("Beraternummer: ") + office.adviser);
    if (!office.client.isEmpty())
        PrintLine(c.out, QStringLiteral("Mandantennummer: ") + office.client);
    return 0;
}

// Fills table with a Monat column and one column per bucket, then one row per calendar month from
// from's month through to. On a failure it reports to err and returns false, and table keeps the
// rows built so far.
bool BucketTable(Context& c, std::int32_t ident, QDate from, QDate to, reports::Table* table)
{
    worktime::TargetCalendar calendar;
    QString error;
    if (!calendar.load(c.archive, &error)) {
        Fail(c.err, error);
        return false;
    }
    worktime::WorktimeEvaluation evaluation(c.archive, calendar);
    *table = reports::Table{};
    table->columns << QStringLiteral("Monat");
    for (const worktime::PayrollBucket b : worktime::PayrollBuckets::All())
        table->columns << worktime::PayrollBuckets::Name(b);
    // Starts at the first of from's month, so from 15.01 to 10.03 gives January, February and
    // March, since 01.03 is not after 10.03.
    for (QDate month(from.year(), from.month(), 1); month <= to; month = month.addMonths(1)) {
        worktime::PersonMonthBuckets buckets;
        if (!evaluation.buckets(ident, month.year(), month.month(), &buckets, &error)) {
            Fail(c.err, error);
            return false;
        }
        reports::Row row;
        row.start = month;
        row.cells.push_back(reports::Cell::Text(monthText(month)));
        for (const worktime::PayrollBucket b : worktime::PayrollBuckets::All()) {
            const std::int64_t value = buckets.value(b);
            // Buckets that count days get a number cell; the others show ShownText of the value.
            row.cells.push_back(worktime::PayrollBuckets::CountsDays(b)
                                    ? reports::Cell::Count(value)
                                    : reports::Cell::Text(worktime::PayrollBuckets::ShownText(b, value)));
        }
        table->rows.push_back(std::move(row));
    }
    return true;
}

} // namespace hlctl::worktimerun
