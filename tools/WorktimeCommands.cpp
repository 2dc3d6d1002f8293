#include "tools/WorktimeCommands.h"

#include "archive/WorktimeBook.h"
#include "timesheet/TimesheetPdf.h"
#include "tools/Output.h"
#include "worktime/Hours.h"
#include "worktime/PublicHolidays.h"
#include "worktime/WorktimeEvaluation.h"

#include <QRegularExpression>

#include <set>

namespace hlctl {

namespace {

constexpr int kFlagged = 1;
constexpr int kFailed = 2;

const char* const kDays[] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};

QString dotted(QDate day) { return day.toString(QStringLiteral("dd.MM.yyyy")); }

WorktimeCommands::TimesheetWriter& writer()
{
    static WorktimeCommands::TimesheetWriter w = timesheet::WriteTimesheetPdf;
    return w;
}

int fail(std::FILE* err, const QString& why)
{
    PrintLine(err, QStringLiteral("hlctl: ") + why);
    return kFailed;
}

int usage(std::FILE* err, const QString& why)
{
    PrintLine(err, QStringLiteral("hlctl: ") + why);
    PrintLine(err, QStringLiteral("Hilfe: hlctl archive --help"));
    return kFailed;
}

bool identOf(const QString& text, std::int32_t* ident)
{
    bool ok = false;
    *ident = text.toInt(&ok);
    return ok;
}

// One run over an open archive with its names.
struct Context {
    const WorktimeCall& call;
    std::FILE* out;
    std::FILE* err;
    archive::Archive archive;
    std::map<std::int32_t, QString> names;

    bool open()
    {
        QString error;
        if (archive.open(call.query.folder, call.query.database, &error) && archive.names(&names, &error))
            return true;
        PrintLine(err, QStringLiteral("hlctl: ") + error);
        return false;
    }
    QString label(std::int32_t ident) const { return ArchiveCommands::PersonLabel(names, ident); }
    int done(bool ok, const QString& error) { return ok ? 0 : fail(err, error); }
};

int plan(Context& c)
{
    const QStringList& args = c.call.args;
    std::int32_t ident = 0;
    if (args.size() < 2 || !identOf(args[1], &ident))
        return usage(c.err, QStringLiteral("plan erwartet eine Ident-Nummer"));
    const QDate from = c.call.query.filter.from;
    if (!from.isValid())
        return usage(c.err, QStringLiteral("plan braucht --from DATUM, den Tag, ab dem der Plan gilt"));
    archive::WorktimeBook book(c.archive);
    QString error;
    if (c.call.flags.contains(QLatin1String("remove"))) {
        if (args.size() != 2)
            return usage(c.err, QStringLiteral("plan --remove erwartet nur die Ident-Nummer"));
        return c.done(book.removePlan(ident, from, &error), error);
    }
    if (args.size() != 3)
        return usage(c.err, QStringLiteral("plan erwartet die Sollzeiten, z.B. \"Mo-Do=8:00 Fr=6:00\""));
    archive::WeekPlan week{from, {}};
    if (!WorktimeCommands::ParsePlan(args[2], &week.seconds, &error))
        return usage(c.err, error);
    return c.done(book.setPlan(ident, week, &error), error);
}

int plans(Context& c)
{
    std::map<std::int32_t, std::vector<archive::WeekPlan>> all;
    QString error;
    if (!archive::WorktimeBook(c.archive).plans(&all, &error))
        return fail(c.err, error);
    PrintLine(c.out, QStringLiteral("Ident-Nummer\tName\tab\tSollzeiten"));
    for (const auto& [ident, list] : all)
        for (const archive::WeekPlan& p : list)
            PrintLine(c.out, QStringLiteral("%1\t%2\t%3\t%4")
                                 .arg(ident)
                                 .arg(c.label(ident), dotted(p.validFrom), WorktimeCommands::PlanText(p.seconds)));
    return 0;
}

int holiday(Context& c)
{
    const QStringList& args = c.call.args;
    const QString what = args.value(1);
    archive::WorktimeBook book(c.archive);
    QString error;
    if (what == QLatin1String("land") && args.size() == 3) {
        const QString code = args[2].toUpper();
        if (!code.isEmpty() && !worktime::PublicHolidays::Lands().contains(code))
            return usage(c.err, QStringLiteral("Bundesland \"%1\" unbekannt; bekannt sind %2 (\"\": nur die "
                                               "bundesweiten Feiertage)")
                                    .arg(args[2], worktime::PublicHolidays::Lands().join(QLatin1Char(' '))));
        return c.done(book.setSetting(QStringLiteral("land"), code, &error), error);
    }
    const QDate day = args.size() >= 3 ? ArchiveCommands::ParseDate(args[2]) : QDate();
    if (what == QLatin1String("add") && args.size() == 4 && day.isValid()) {
        if (args[3].trimmed().isEmpty())
            return usage(c.err, QStringLiteral("holiday add braucht einen Namen für den Tag"));
        return c.done(book.setCompanyHoliday(day, args[3], &error), error);
    }
    if (what == QLatin1String("remove") && args.size() == 3 && day.isValid())
        return c.done(book.setCompanyHoliday(day, QString(), &error), error);
    return usage(c.err, QStringLiteral("holiday erwartet land KÜRZEL, add DATUM NAME oder remove DATUM"));
}

int holidays(Context& c)
{
    archive::WorktimeBook book(c.archive);
    QString land, error;
    std::map<QDate, QString> company;
    if (!book.setting(QStringLiteral("land"), &land, &error) || !book.companyHolidays(&company, &error))
        return fail(c.err, error);
    const QDate today = QDate::currentDate();
    const QDate from = c.call.query.filter.from.isValid() ? c.call.query.filter.from : QDate(today.year(), 1, 1);
    const QDate to = c.call.query.filter.to.isValid() ? c.call.query.filter.to : QDate(from.year(), 12, 31);
    PrintLine(c.out, QStringLiteral("Bundesland: %1").arg(land.isEmpty() ? QStringLiteral("keins (nur bundesweite Feiertage)")
                                                                       : land + QStringLiteral(" ") +
                                                                             worktime::PublicHolidays::LandName(land)));
    PrintLine(c.out, QStringLiteral("Datum\tArt\tName"));
    std::map<QDate, std::pair<QString, QString>> lines;
    for (int year = from.year(); year <= to.year() && year - from.year() < 100; ++year)
        for (const worktime::Holiday& h : worktime::PublicHolidays::Of(year, land))
            lines.emplace(h.date, std::pair{QStringLiteral("Feiertag"), h.name});
    for (const auto& [day, name] : company)
        lines.emplace(day, std::pair{QStringLiteral("Betrieb"), name});
    for (const auto& [day, line] : lines)
        if (day >= from && day <= to)
            PrintLine(c.out, QStringLiteral("%1\t%2\t%3").arg(dotted(day), line.first, line.second));
    return 0;
}

// "DATUM" or "DATUM..DATUM".
bool parseRange(const QString& text, QDate* from, QDate* to)
{
    const QStringList parts = text.split(QStringLiteral(".."));
    if (parts.size() > 2)
        return false;
    *from = ArchiveCommands::ParseDate(parts.first());
    *to = ArchiveCommands::ParseDate(parts.last());
    return from->isValid() && to->isValid();
}

int absence(Context& c)
{
    const QStringList& args = c.call.args;
    std::int32_t ident = 0;
    QDate from, to;
    const bool remove = c.call.flags.contains(QLatin1String("remove"));
    if (args.size() != (remove ? 3 : 4) || !identOf(args[1], &ident) || !parseRange(args[2], &from, &to))
        return usage(c.err, QStringLiteral("absence erwartet IDENT DATUM[..DATUM] Urlaub|Krank, oder IDENT "
                                           "DATUM[..DATUM] --remove"));
    QString error;
    return c.done(archive::WorktimeBook(c.archive).setAbsence(ident, from, to, remove ? QString() : args[3], &error),
                  error);
}

int absences(Context& c)
{
    std::map<std::pair<std::int32_t, QDate>, QString> days;
    QString error;
    if (!archive::WorktimeBook(c.archive).absences(std::nullopt, &days, &error))
        return fail(c.err, error);
    const archive::ArchiveFilter& f = c.call.query.filter;
    const std::set<std::int32_t> idents(f.idents.begin(), f.idents.end());
    PrintLine(c.out, QStringLiteral("Ident-Nummer\tName\tDatum\tAbwesenheit"));
    for (const auto& [key, kind] : days) {
        const auto& [ident, day] = key;
        if ((!idents.empty() && !idents.count(ident)) || (f.from.isValid() && day < f.from) ||
            (f.to.isValid() && day > f.to))
            continue;
        PrintLine(c.out, QStringLiteral("%1\t%2\t%3\t%4").arg(ident).arg(c.label(ident), dotted(day), kind));
    }
    return 0;
}

int balance(Context& c)
{
    const QStringList& args = c.call.args;
    std::int32_t ident = 0;
    if (args.size() < 2 || !identOf(args[1], &ident))
        return usage(c.err, QStringLiteral("balance erwartet eine Ident-Nummer"));
    archive::WorktimeBook book(c.archive);
    QString error;
    if (args.size() == 2) {
        std::map<std::int32_t, archive::OpeningBalance> all;
        if (!book.openingBalances(&all, &error))
            return fail(c.err, error);
        const auto found = all.find(ident);
        PrintLine(c.out, found == all.end()
                             ? QStringLiteral("%1: kein Anfangssaldo (der Saldo beginnt mit 0:00 im ersten Monat mit "
                                              "Daten)")
                                   .arg(c.label(ident))
                             : QStringLiteral("%1: Anfangssaldo %2 zu Beginn des %3")
                                   .arg(c.label(ident), worktime::Hours::Text(found->second.seconds),
                                        dotted(found->second.day)));
        return 0;
    }
    std::int64_t seconds = 0;
    if (args.size() != 3 || !worktime::Hours::Parse(args[2], &seconds))
        return usage(c.err, QStringLiteral("balance erwartet den Saldo als H:MM, z.B. 12:30, oder negativ nach --: -- -4:15"));
    if (!c.call.query.filter.from.isValid())
        return usage(c.err, QStringLiteral("balance braucht --from DATUM, den Tag, zu dessen Beginn der Saldo gilt"));
    return c.done(book.setOpeningBalance(ident, {c.call.query.filter.from, seconds}, &error), error);
}

int office(Context& c)
{
    archive::WorktimeBook book(c.archive);
    QString error, name;
    if (c.call.args.size() == 2)
        return c.done(book.setSetting(QStringLiteral("office"), c.call.args[1], &error), error);
    if (!book.setting(QStringLiteral("office"), &name, &error))
        return fail(c.err, error);
    PrintLine(c.out, name);
    return 0;
}

// The idents a command covers: those asked for, else every ident with rows in the days.
bool identsOf(Context& c, worktime::WorktimeEvaluation& evaluation, QDate from, QDate to,
              std::vector<std::int32_t>* idents)
{
    const archive::ArchiveFilter& f = c.call.query.filter;
    idents->assign(f.idents.begin(), f.idents.end());
    if (!idents->empty()) {
        std::sort(idents->begin(), idents->end());
        idents->erase(std::unique(idents->begin(), idents->end()), idents->end());
        return true;
    }
    QString error;
    if (evaluation.idents(from, to, idents, &error))
        return true;
    PrintLine(c.err, QStringLiteral("hlctl: ") + error);
    return false;
}

int summary(Context& c)
{
    const auto period = hlminid::PeriodFromWord(c.call.values.value(QStringLiteral("by"), QStringLiteral("day")));
    const QString format = c.call.values.value(QStringLiteral("format"), QStringLiteral("text"));
    if (!period)
        return usage(c.err, QStringLiteral("--by erwartet day, week oder month"));
    if (format != QLatin1String("text") && format != QLatin1String("tsv") && format != QLatin1String("csv"))
        return usage(c.err, QStringLiteral("--format erwartet text, tsv oder csv"));
    worktime::TargetCalendar calendar;
    QString error;
    if (!calendar.load(c.archive, &error))
        return fail(c.err, error);
    worktime::WorktimeEvaluation evaluation(c.archive, calendar);
    const archive::ArchiveFilter& f = c.call.query.filter;
    std::vector<std::int32_t> idents;
    if (!identsOf(c, evaluation, f.from, f.to, &idents))
        return kFailed;
    const bool csv = format == QLatin1String("csv");
    const QString separator = csv ? QStringLiteral(";") : QStringLiteral("\t");
    const auto hours = [&](std::int64_t seconds) {
        return csv ? QString::number(static_cast<double>(seconds) / 3600.0, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','))
                   : worktime::Hours::Text(seconds);
    };
    const auto line = [&](const QStringList& cells) {
        if (format == QLatin1String("text")) {
            QString text = cells.first().leftJustified(14);
            for (qsizetype i = 1; i < cells.size(); ++i)
                text += cells[i].rightJustified(11);
            return text;
        }
        return cells.join(separator);
    };
    QByteArray text = csv ? QByteArrayLiteral("\xEF\xBB\xBF") : QByteArray();
    const QByteArray end = csv ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");
    bool first = true;
    for (const std::int32_t ident : idents) {
        archive::WorktimeBook book(c.archive);
        QDate from = f.from, to = f.to, firstDay, lastDay;
        if ((!from.isValid() || !to.isValid()) && !book.span(ident, &firstDay, &lastDay, &error))
            return fail(c.err, error);
        if (!from.isValid())
            from = calendar.opening(ident) ? std::min(calendar.opening(ident)->day, firstDay.isValid() ? firstDay : calendar.opening(ident)->day)
                                           : firstDay;
        if (!to.isValid())
            to = lastDay;
        std::vector<worktime::TargetPeriod> periods;
        if (!from.isValid() || !to.isValid() || to < from)
            continue;
        if (!evaluation.periods(ident, from, to, *period, &periods, &error))
            return fail(c.err, error);
        if (!first)
            text += end;
        first = false;
        text += ArchiveCommands::SummaryHeading(c.label(ident), ident, from, to).toUtf8() + end;
        text += line({QStringLiteral("Zeitraum"), QStringLiteral("Ist"), QStringLiteral("Soll"),
                      QStringLiteral("Differenz"), QStringLiteral("Saldo")})
                    .toUtf8() +
                end;
        worktime::TargetPeriod total;
        for (const worktime::TargetPeriod& p : periods) {
            text += line({hlminid::PeriodLabel(hlminid::PeriodStart(p.start, *period), *period),
                          hours(p.workedSeconds + p.creditedSeconds), hours(p.targetSeconds),
                          hours(p.differenceSeconds), hours(p.balanceSeconds)})
                        .toUtf8() +
                    end;
            total.workedSeconds += p.workedSeconds + p.creditedSeconds;
            total.targetSeconds += p.targetSeconds;
            total.differenceSeconds += p.differenceSeconds;
            total.balanceSeconds = p.balanceSeconds;
        }
        text += line({QStringLiteral("Summe"), hours(total.workedSeconds), hours(total.targetSeconds),
                      hours(total.differenceSeconds), hours(total.balanceSeconds)})
                    .toUtf8() +
                end;
    }
    if (std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), c.out) != static_cast<std::size_t>(text.size()))
        return kFailed;
    return 0;
}

int check(Context& c)
{
    worktime::TargetCalendar calendar;
    QString error;
    if (!calendar.load(c.archive, &error))
        return fail(c.err, error);
    std::vector<worktime::FlaggedDay> flagged;
    if (!worktime::WorktimeEvaluation(c.archive, calendar).check(c.call.query.filter, &flagged, &error))
        return fail(c.err, error);
    PrintLine(c.out, QStringLiteral("Ident-Nummer\tName\tDatum\tGrund"));
    for (const worktime::FlaggedDay& f : flagged)
        PrintLine(c.out, QStringLiteral("%1\t%2\t%3\t%4").arg(f.ident).arg(c.label(f.ident), dotted(f.date), f.reason));
    return flagged.empty() ? 0 : kFlagged;
}

int timesheet(Context& c)
{
    const QString month = c.call.values.value(QStringLiteral("month"));
    const QDate first = QDate::fromString(QStringLiteral("01.") + month, QStringLiteral("dd.MM.yyyy"));
    if (!first.isValid())
        return usage(c.err, QStringLiteral("timesheet braucht --month MM.JJJJ, z.B. --month 11.2026"));
    if (c.call.args.size() != 2)
        return usage(c.err, QStringLiteral("timesheet erwartet die PDF-Datei"));
    worktime::TargetCalendar calendar;
    QString error;
    if (!calendar.load(c.archive, &error))
        return fail(c.err, error);
    worktime::WorktimeEvaluation evaluation(c.archive, calendar);
    std::vector<std::int32_t> idents;
    if (!identsOf(c, evaluation, first, first.addMonths(1).addDays(-1), &idents))
        return kFailed;
    if (idents.empty())
        return fail(c.err, QStringLiteral("Im %1 hat keine Person Daten; keine Datei geschrieben.")
                               .arg(first.toString(QStringLiteral("MM.yyyy"))));
    std::vector<worktime::MonthSheet> sheets;
    for (const std::int32_t ident : idents) {
        const auto name = c.names.find(ident);
        worktime::MonthSheet sheet;
        if (!evaluation.month(ident, name != c.names.end() ? name->second : QString(), first.year(), first.month(),
                              &sheet, &error))
            return fail(c.err, error);
        sheets.push_back(std::move(sheet));
    }
    if (!writer()(sheets, c.call.args[1], &error))
        return fail(c.err, error.isEmpty() ? QStringLiteral("Der Stundenzettel konnte nicht geschrieben werden.") : error);
    return 0;
}

struct Subcommand {
    const char* name;
    int (*run)(Context&);
};
constexpr Subcommand kSubcommands[] = {
    {"plan", plan},       {"plans", plans},   {"holiday", holiday}, {"holidays", holidays},
    {"absence", absence}, {"absences", absences}, {"balance", balance}, {"office", office},
    {"check", check},     {"timesheet", timesheet},
};

} // namespace

const std::vector<WorktimeOption>& WorktimeCommands::Options()
{
    static const std::vector<WorktimeOption> options{
        {QStringLiteral("soll"), QStringLiteral("summary: Ist (Urlaub, Krank als gearbeitet), Soll,\nDifferenz und Saldo statt der Tasten")},
        {QStringLiteral("month"), QStringLiteral("timesheet: der Monat"), QStringLiteral("MM.JJJJ")},
        {QStringLiteral("remove"), QStringLiteral("plan, absence: den Plan ab --from, die Abwesenheit\nentfernen")},
    };
    return options;
}

bool WorktimeCommands::Handles(const QString& subcommand, const QStringList& flags)
{
    if (subcommand == QLatin1String("summary"))
        return flags.contains(QLatin1String("soll"));
    return std::any_of(std::begin(kSubcommands), std::end(kSubcommands),
                       [&](const Subcommand& s) { return subcommand == QLatin1String(s.name); });
}

int WorktimeCommands::Run(const WorktimeCall& call, std::FILE* out, std::FILE* err)
{
    Context context{call, out, err, {}, {}};
    if (!context.open())
        return kFailed;
    if (call.args.first() == QLatin1String("summary"))
        return summary(context);
    for (const Subcommand& s : kSubcommands)
        if (call.args.first() == QLatin1String(s.name))
            return s.run(context);
    return usage(err, QStringLiteral("unbekannter Befehl archive ") + call.args.first());
}

bool WorktimeCommands::ParsePlan(const QString& text, std::array<std::int64_t, 7>* seconds, QString* error)
{
    static const QRegularExpression part(QStringLiteral("^(Mo|Di|Mi|Do|Fr|Sa|So)(?:-(Mo|Di|Mi|Do|Fr|Sa|So))?=(.+)$"));
    seconds->fill(0);
    std::set<int> named;
    const QStringList parts = text.split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
    const auto dayIndex = [](const QString& day) {
        return static_cast<int>(std::find(std::begin(kDays), std::end(kDays), day.toStdString()) - std::begin(kDays));
    };
    for (const QString& p : parts) {
        const QRegularExpressionMatch m = part.match(p);
        std::int64_t value = 0;
        if (!m.hasMatch() || !worktime::Hours::Parse(m.captured(3), &value) || value < 0 || value > 24 * 3600) {
            *error = QStringLiteral("\"%1\" ist keine Sollzeit; erwartet z.B. \"Mo-Do=8:00 Fr=6:00\" (Tage Mo Di Mi Do "
                                    "Fr Sa So, Zeit H:MM bis 24:00)")
                         .arg(p);
            return false;
        }
        const int from = dayIndex(m.captured(1));
        const int to = m.captured(2).isEmpty() ? from : dayIndex(m.captured(2));
        if (to < from) {
            *error = QStringLiteral("\"%1\": Die Tage eines Bereichs gehen von Mo nach So.").arg(p);
            return false;
        }
        for (int d = from; d <= to; ++d) {
            if (!named.insert(d).second) {
                *error = QStringLiteral("\"%1\": %2 ist schon genannt.").arg(p, QString::fromLatin1(kDays[d]));
                return false;
            }
            (*seconds)[static_cast<std::size_t>(d)] = value;
        }
    }
    if (named.empty()) {
        *error = QStringLiteral("Der Plan nennt keinen Tag; erwartet z.B. \"Mo-Do=8:00 Fr=6:00\".");
        return false;
    }
    return true;
}

QString WorktimeCommands::PlanText(const std::array<std::int64_t, 7>& seconds)
{
    QStringList parts;
    for (std::size_t d = 0; d < 7;) {
        std::size_t last = d;
        while (last + 1 < 7 && seconds[last + 1] == seconds[d])
            ++last;
        if (seconds[d] != 0)
            parts << QString::fromLatin1(kDays[d]) + (last > d ? QLatin1Char('-') + QString::fromLatin1(kDays[last]) : QString()) +
                         QLatin1Char('=') + worktime::Hours::Text(seconds[d]);
        d = last + 1;
    }
    return parts.isEmpty() ? QStringLiteral("keine") : parts.join(QLatin1Char(' '));
}

void WorktimeCommands::SetTimesheetWriter(TimesheetWriter w) { writer() = w ? std::move(w) : timesheet::WriteTimesheetPdf; }

} // namespace hlctl
