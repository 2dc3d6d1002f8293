/*
 * Holds the worktimerun helpers (Fail, Usage, IdentOf, Context) and the commands that set what
 * working time is measured against: plan, plans, holiday, region, holidays, absence, absences,
 * balance and office. Each command takes its arguments from the Context's call, refuses malformed
 * ones through Usage, then reads or writes a WorktimeBook on the Context's archive and turns the
 * result into an exit status, mostly through Context::done. The listing commands print a
 * tab-separated header line and then one line per entry to the output stream. Context::open must
 * have succeeded before any of them runs.
 */
#include "tools/WorktimeRun.h"

#include "archive/PersonLabel.h"
#include "archive/WorktimeBook.h"
#include "tools/Output.h"
#include "worktime/Hours.h"
#include "worktime/PublicHolidays.h"
#include "worktime/TargetCalendar.h"
#include "worktime/WeekPlanText.h"
#include "worktime/WorktimeRules.h"

#include <set>

namespace hlctl {

namespace worktimerun {

// Every message on the error stream carries the "hlctl: " prefix.
int Fail(std::FILE* err, const QString& why)
{
    PrintLine(err, QStringLiteral("hlctl: ") + why);
    return kFailed;
}

// Usage errors get the same status as failures (kFailed, 2), plus a line pointing to the help.
int Usage(std::FILE* err, const QString& why)
{
    PrintLine(err, QStringLiteral("hlctl: ") + why);
    PrintLine(err, QStringLiteral("Hilfe: hlctl archive --help"));
    return kFailed;
}

// QString::toInt sets ok to false for text that is not a number in int range, and leaves 0 in
// *ident in that case.
bool IdentOf(const QString& text, std::int32_t* ident)
{
    bool ok = false;
    *ident = text.toInt(&ok);
    return ok;
}

bool Context::open()
{
    QString error;
    // The names are read only after the archive has opened; error holds the message of whichever
    // step failed.
    if (archive.open(call.query.folder, call.query.database, &error) && archive.names(&names, &error))
        return true;
    PrintLine(err, QStringLiteral("hlctl: ") + error);
    return false;
}

QString Context::label(std::int32_t ident) const { return archive::PersonLabel::Of(names, ident); }

int Plan(Context& c)
{
    const QStringList& args = c.call.args;
    std::int32_t ident = 0;
    // args[1] must be the ident; args[0] is the subcommand's name.
    if (args.size() < 2 || !IdentOf(args[1], &ident))
        return Usage(c.err, QStringLiteral("plan erwartet eine Ident-Nummer"));
    // The plan always applies from --from, both for setting and for --remove.
    const QDate from = c.call.query.filter.from;
    if (!from.isValid())
        return Usage(c.err, QStringLiteral("plan braucht --from DATUM, den Tag, ab dem der Plan gilt"));
    archive::WorktimeBook book(c.archive);
    QString error;
    // --remove removes the plan that starts at --from and takes only the ident.
    if (c.call.flags.contains(QLatin1String("remove"))) {
        if (args.size() != 2)
            return Usage(c.err, QStringLiteral("plan --remove erwartet nur die Ident-Nummer"));
        return c.done(book.removePlan(ident, from, &error), error);
    }
    // Setting takes exactly the ident and the plan text.
    if (args.size() != 3)
        return Usage(c.err, QStringLiteral("plan erwartet die Sollzeiten, z.B. \"Mo-Do=8:00 Fr=6:00\""));
    archive::WeekPlan week{from, {}};
    // The parser's message becomes the usage reason, so a malformed plan exits with status 2.
    if (!worktime::WeekPlanText::Parse(args[2], &week.seconds, &error))
        return Usage(c.err, error);
    return c.done(book.setPlan(ident, week, &error), error);
}

int Plans(Context& c)
{
    std::map<std::int32_t, std::vector<archive::WeekPlan>> all;
    QString error;
    if (!archive::WorktimeBook(c.archive).plans(&all, &error))
        return Fail(c.err, error);
    PrintLine(c.out, QStringLiteral("Ident-Nummer\tName\tab\tSollzeiten"));
    // The map is ordered by ident, so the listing is sorted by ident, then by each person's stored
    // plan order.
    for (const auto& [ident, list] : all)
        for (const archive::WeekPlan& p : list)
            PrintLine(c.out, QStringLiteral("%1\t%2\t%3\t%4")
                                 .arg(ident)
                                 .arg(c.label(ident), Dotted(p.validFrom), worktime::WeekPlanText::Text(p.seconds)));
    return 0;
}

int Holiday(Context& c)
{
    const QStringList& args = c.call.args;
    const QString what = args.value(1);
    archive::WorktimeBook book(c.archive);
    QString error;
    if (what == QLatin1String("land") && args.size() == 3) {
        // The code is upper-cased before the check. An empty code passes and is stored, meaning
        // only the nationwide holidays apply.
        const QString code = args[2].toUpper();
        if (!code.isEmpty() && !worktime::PublicHolidays::Lands().contains(code))
            return Usage(c.err, QStringLiteral("Bundesland \"%1\" unbekannt; bekannt sind %2 (\"\": nur die "
                                               "bundesweiten Feiertage)")
                                    .arg(args[2], worktime::PublicHolidays::Lands().join(QLatin1Char(' '))));
        // The Land is stored first and stays stored even if the region step below fails.
        if (!book.setSetting(QStringLiteral("land"), code, &error))
            return Fail(c.err, error);
        // A region belongs to its Land: one of the Land before goes with it.
        QString region;
        // The region stays when it is empty or RegionNamed finds it in the new Land; otherwise it
        // is cleared. The chain stops at the first failing call, whose message is left in error.
        const bool kept = book.setting(worktime::TargetCalendar::RegionSetting(), &region, &error) &&
                          (region.isEmpty() || !worktime::PublicHolidays::RegionNamed(code, region).isEmpty() ||
                           book.setSetting(worktime::TargetCalendar::RegionSetting(), QString(), &error));
        return c.done(kept, error);
    }
    if (what == QLatin1String("region"))
        return Region(c);
    if (what == QLatin1String("eve") && args.size() == 3) {
        // "none" is stored as an empty setting.
        const QString word = args[2] == QLatin1String("none") ? QString() : args[2];
        // A word that EveRuleOf maps to Full is refused, so only none or a word with another rule
        // is stored.
        if (!word.isEmpty() && worktime::TargetCalendar::EveRuleOf(word) == worktime::EveRule::Full)
            return Usage(c.err, QStringLiteral("holiday eve erwartet half (halbe Sollzeit), off (keine) oder none (volle "
                                               "Sollzeit) für den 24. und 31.12."));
        return c.done(book.setSetting(worktime::TargetCalendar::EveSetting(), word, &error), error);
    }
    // The date is parsed only when a third argument exists; add and remove both need a valid one.
    const QDate day = args.size() >= 3 ? ArchiveCommands::ParseDate(args[2]) : QDate();
    if (what == QLatin1String("add") && args.size() == 4 && day.isValid()) {
        // A name of only spaces counts as missing.
        if (args[3].trimmed().isEmpty())
            return Usage(c.err, QStringLiteral("holiday add braucht einen Namen für den Tag"));
        return c.done(book.setCompanyHoliday(day, args[3], &error), error);
    }
    if (what == QLatin1String("remove") && args.size() == 3 && day.isValid())
        return c.done(book.setCompanyHoliday(day, QString(), &error), error);
    return Usage(c.err, QStringLiteral("holiday erwartet land KÜRZEL, region [NAME], eve half|off|none, add DATUM NAME "
                                       "oder remove DATUM"));
}

int Region(Context& c)
{
    const QStringList& args = c.call.args;
    archive::WorktimeBook book(c.archive);
    QString land, region, error;
    // The current Land and region are needed both for the listing and to resolve a new name.
    if (!book.setting(QStringLiteral("land"), &land, &error) ||
        !book.setting(worktime::TargetCalendar::RegionSetting(), &region, &error))
        return Fail(c.err, error);
    const QStringList regions = worktime::PublicHolidays::Regions(land);
    // With no name given, it shows the region set, or "das ganze Land", then every region of the
    // Land.
    if (args.size() == 2) {
        // The region set, then those of the Land to choose from.
        PrintLine(c.out, QStringLiteral("Feiertagsgebiet: %1").arg(region.isEmpty() ? QStringLiteral("das ganze Land") : region));
        for (const QString& name : regions)
            PrintLine(c.out, name);
        return 0;
    }
    if (args.size() != 3)
        return Usage(c.err, QStringLiteral("holiday region erwartet einen Namen (\"\": das ganze Land)"));
    // RegionNamed returns the stored form of the name, or an empty string when the Land has no
    // such region.
    const QString named = worktime::PublicHolidays::RegionNamed(land, args[2]);
    // A blank argument gives an empty named value, which clears the region so the whole Land
    // applies; any other unknown name is refused. The message differs depending on whether the
    // Land has regions at all.
    if (!args[2].trimmed().isEmpty() && named.isEmpty())
        return Usage(c.err, regions.isEmpty()
                                ? QStringLiteral("Im Bundesland \"%1\" gelten die Feiertage im ganzen Land; es gibt kein "
                                                 "Feiertagsgebiet \"%2\"")
                                      .arg(land, args[2])
                                : QStringLiteral("Feiertagsgebiet \"%1\" unbekannt in %2; bekannt sind: %3")
                                      .arg(args[2], land, regions.join(QStringLiteral("; "))));
    return c.done(book.setSetting(worktime::TargetCalendar::RegionSetting(), named, &error), error);
}

int Holidays(Context& c)
{
    archive::WorktimeBook book(c.archive);
    QString land, region, eve, error;
    std::map<QDate, QString> company;
    if (!book.setting(QStringLiteral("land"), &land, &error) ||
        !book.setting(worktime::TargetCalendar::RegionSetting(), &region, &error) ||
        !book.setting(worktime::TargetCalendar::EveSetting(), &eve, &error) || !book.companyHolidays(&company, &error))
        return Fail(c.err, error);
    const QDate today = QDate::currentDate();
    // Without --from, the range starts on 1 January of the current year; without --to, it ends on
    // 31 December of the start's year.
    const QDate from = c.call.query.filter.from.isValid() ? c.call.query.filter.from : QDate(today.year(), 1, 1);
    const QDate to = c.call.query.filter.to.isValid() ? c.call.query.filter.to : QDate(from.year(), 12, 31);
    PrintLine(c.out, QStringLiteral("Bundesland: %1").arg(land.isEmpty() ? QStringLiteral("keins (nur bundesweite Feiertage)")
                                                                       : land + QStringLiteral(" ") +
                                                                             worktime::PublicHolidays::LandName(land)));
    // Said only where set, so that an office without them reads as before.
    if (!region.isEmpty())
        PrintLine(c.out, QStringLiteral("Feiertagsgebiet: %1").arg(region));
    // The eve line is printed only when the rule is not Full.
    if (const worktime::EveRule rule = worktime::TargetCalendar::EveRuleOf(eve); rule != worktime::EveRule::Full)
        PrintLine(c.out, QStringLiteral("24. und 31.12.: %1")
                             .arg(rule == worktime::EveRule::Half ? QStringLiteral("halbe Sollzeit") : QStringLiteral("keine Sollzeit")));
    PrintLine(c.out, QStringLiteral("Datum\tArt\tName"));
    // Keyed by date, so the output is sorted by date. emplace keeps the first entry for a date, so
    // a public holiday wins over a company day on the same date.
    std::map<QDate, std::pair<QString, QString>> lines;
    // Whole years are generated, at most 100 of them from the start's year; the loop below keeps
    // only days within the range.
    for (int year = from.year(); year <= to.year() && year - from.year() < 100; ++year)
        for (const worktime::Holiday& h : worktime::PublicHolidays::Of(year, land, region))
            lines.emplace(h.date, std::pair{QStringLiteral("Feiertag"), h.name});
    for (const auto& [day, name] : company)
        lines.emplace(day, std::pair{QStringLiteral("Betrieb"), name});
    for (const auto& [day, line] : lines)
        if (day >= from && day <= to)
            PrintLine(c.out, QStringLiteral("%1\t%2\t%3").arg(Dotted(day), line.first, line.second));
    return 0;
}

// "DATUM" or "DATUM..DATUM".
static bool parseRange(const QString& text, QDate* from, QDate* to)
{
    // "01.03.2025..05.03.2025" gives two parts, and a single date gives one part, which becomes
    // both ends. "A.." yields an empty last part, which is not a valid date.
    const QStringList parts = text.split(QStringLiteral(".."));
    if (parts.size() > 2)
        return false;
    *from = ArchiveCommands::ParseDate(parts.first());
    *to = ArchiveCommands::ParseDate(parts.last());
    return from->isValid() && to->isValid();
}

int Absence(Context& c)
{
    const QStringList& args = c.call.args;
    std::int32_t ident = 0;
    QDate from, to;
    const bool remove = c.call.flags.contains(QLatin1String("remove"));
    // With --remove the kind may be named, as the usage shows it: then only days of that kind go.
    if (args.size() < (remove ? 3 : 4) || args.size() > 4 || !IdentOf(args[1], &ident) || !parseRange(args[2], &from, &to))
        return Usage(c.err, QStringLiteral("absence erwartet IDENT DATUM[..DATUM] Urlaub|Krank, oder IDENT "
                                           "DATUM[..DATUM] [Urlaub|Krank] --remove"));
    archive::WorktimeBook book(c.archive);
    QString error;
    // Setting passes the kind as given. --remove without a kind stores an empty kind over the
    // whole range, clearing every kind.
    if (!remove || args.size() == 3)
        return c.done(book.setAbsence(ident, from, to, remove ? QString() : args[3], &error), error);
    const QString& kind = args[3];
    // The kind must equal one of the book's two names exactly.
    if (kind != archive::WorktimeBook::Vacation() && kind != archive::WorktimeBook::Sick())
        return Usage(c.err, QStringLiteral("absence --remove: \"%1\" ist weder Urlaub noch Krank").arg(kind));
    std::map<std::pair<std::int32_t, QDate>, QString> marked;
    // Days are cleared one at a time, only where the day lies in the range and has the named kind.
    // The loop stops at the first failure, and days cleared before it stay cleared.
    bool done = book.absences(ident, &marked, &error);
    for (auto day = marked.begin(); done && day != marked.end(); ++day)
        if (day->first.second >= from && day->first.second <= to && day->second == kind)
            done = book.setAbsence(ident, day->first.second, day->first.second, QString(), &error);
    return c.done(done, error);
}

int Absences(Context& c)
{
    std::map<std::pair<std::int32_t, QDate>, QString> days;
    QString error;
    // std::nullopt reads every person's absences; the filter is applied while printing.
    if (!archive::WorktimeBook(c.archive).absences(std::nullopt, &days, &error))
        return Fail(c.err, error);
    const archive::ArchiveFilter& f = c.call.query.filter;
    const std::set<std::int32_t> idents(f.idents.begin(), f.idents.end());
    PrintLine(c.out, QStringLiteral("Ident-Nummer\tName\tDatum\tAbwesenheit"));
    for (const auto& [key, kind] : days) {
        const auto& [ident, day] = key;
        // Empty --ident means every person; a bound the filter lacks does not restrict.
        if ((!idents.empty() && !idents.count(ident)) || (f.from.isValid() && day < f.from) ||
            (f.to.isValid() && day > f.to))
            continue;
        PrintLine(c.out, QStringLiteral("%1\t%2\t%3\t%4").arg(ident).arg(c.label(ident), Dotted(day), kind));
    }
    return 0;
}

int Balance(Context& c)
{
    const QStringList& args = c.call.args;
    std::int32_t ident = 0;
    if (args.size() < 2 || !IdentOf(args[1], &ident))
        return Usage(c.err, QStringLiteral("balance erwartet eine Ident-Nummer"));
    archive::WorktimeBook book(c.archive);
    QString error;
    // With only the ident it shows the balance; with a value it sets one.
    if (args.size() == 2) {
        std::map<std::int32_t, archive::OpeningBalance> all;
        if (!book.openingBalances(&all, &error))
            return Fail(c.err, error);
        const auto found = all.find(ident);
        PrintLine(c.out, found == all.end()
                             ? QStringLiteral("%1: kein Anfangssaldo (der Saldo beginnt mit 0:00 im ersten Monat mit "
                                              "Daten)")
                                   .arg(c.label(ident))
                             : QStringLiteral("%1: Anfangssaldo %2 zu Beginn des %3")
                                   .arg(c.label(ident), worktime::Hours::Text(found->second.seconds),
                                        Dotted(found->second.day)));
        return 0;
    }
    std::int64_t seconds = 0;
    // The value is parsed as H:MM; a negative one must come after "--" so that it is not read as
    // an option.
    if (args.size() != 3 || !worktime::Hours::Parse(args[2], &seconds))
        return Usage(c.err, QStringLiteral("balance erwartet den Saldo als H:MM, z.B. 12:30, oder negativ nach --: -- -4:15"));
    if (!c.call.query.filter.from.isValid())
        return Usage(c.err, QStringLiteral("balance braucht --from DATUM, den Tag, zu dessen Beginn der Saldo gilt"));
    // The balance applies at the start of the --from day.
    return c.done(book.setOpeningBalance(ident, {c.call.query.filter.from, seconds}, &error), error);
}

int Office(Context& c)
{
    // --adviser and --client are handled first; when either is given, OfficeNumbers' status ends
    // the command.
    if (int status = 0; OfficeNumbers(c, &status))
        return status;
    archive::WorktimeBook book(c.archive);
    QString error, name;
    if (c.call.values.contains(QStringLiteral("setting"))) {
        if (c.call.args.size() != 2)
            return Usage(c.err, QStringLiteral("office --setting NAME erwartet den Wert, z.B. office --setting pause "
                                               "0:30 (\"\": die Vorgabe des Gesetzes)"));
        const QString setting = c.call.values.value(QStringLiteral("setting"));
        const QString& value = c.call.args[1];
        worktime::WorktimeRules checked;
        // The value is checked on a scratch WorktimeRules. A blank value is checked as that
        // instance's own text for the setting, while the raw blank value is what gets stored,
        // standing for the law's default.
        if (!checked.set(setting, value.trimmed().isEmpty() ? checked.text(setting) : value, &error))
            return Usage(c.err, QStringLiteral("office --setting %1: %2").arg(setting, error));
        return c.done(worktime::WorktimeRules::Store(book, setting, value, &error), error);
    }
    // With a single argument, it sets the office's name.
    if (c.call.args.size() == 2)
        return c.done(book.setSetting(QStringLiteral("office"), c.call.args[1], &error), error);
    worktime::WorktimeRules rules;
    if (!book.setting(QStringLiteral("office"), &name, &error) || !worktime::WorktimeRules::Load(book, &rules, &error))
        return Fail(c.err, error);
    // The name comes first, alone on its line, then the office numbers, then one tab-separated
    // line per setting with its current value, label and default ("keine" when the default text is
    // empty).
    PrintLine(c.out, name);
    if (const int status = PrintOfficeNumbers(c); status != 0)
        return status;
    // Below the name, which a script reads from the first line: the thresholds of the checks.
    const worktime::WorktimeRules law;
    for (const worktime::WorktimeRules::Setting& s : worktime::WorktimeRules::Settings())
        PrintLine(c.out, QStringLiteral("%1\t%2\t%3 (Vorgabe: %4)")
                             .arg(s.name, rules.text(s.name), s.label,
                                  law.text(s.name).isEmpty() ? QStringLiteral("keine") : law.text(s.name)));
    return 0;
}

} // namespace worktimerun

} // namespace hlctl
