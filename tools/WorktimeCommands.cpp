/*
 * Runs the working-time subcommands of hlctl archive. Run opens the archive into a Context, then
 * sends "summary" to summary and every other name through the kSubcommands table. summary gets one
 * target table per person from targetTables, then either writes them as text, tsv or csv to the
 * output stream or hands them to the workbook writer for xlsx. Three function-local statics hold
 * the month timesheet writer, the summary workbook writer and the payroll source, and the Set
 * functions replace them. The two writers start empty, so timesheet and summary --format xlsx fail
 * until the program sets them, while the payroll source starts as BookPayrollSource::Read.
 */
#include "tools/WorktimeCommands.h"

#include "archive/SupportedDays.h"
#include "archive/WorktimeBook.h"
#include "payroll/BookPayrollSource.h"
#include "tools/Output.h"
#include "reports/OvertimeRecord.h"
#include "reports/TableCsv.h"
#include "reports/TableText.h"
#include "reports/TargetColumns.h"
#include "tools/WorktimeRun.h"
#include "worktime/WorktimeEvaluation.h"


namespace hlctl {

namespace {

using namespace worktimerun;

// Built on first use and empty until SetMonthTimesheet; timesheet tests it before calling it and
// fails with a fixed message when it is empty.
WorktimeCommands::MonthTimesheet& monthTimesheet()
{
    static WorktimeCommands::MonthTimesheet write;
    return write;
}

// Starts as BookPayrollSource::Read; SetPayrollSource replaces it, and other files read it through
// PayrollSource().
payroll::PayrollHandover::Source& payrollSource()
{
    static payroll::PayrollHandover::Source source = payroll::BookPayrollSource::Read;
    return source;
}

// Empty until SetTargetWorkbook; summary --format xlsx fails with a fixed message while it is
// empty.
WorktimeCommands::TargetWorkbook& targetWorkbook()
{
    static WorktimeCommands::TargetWorkbook write;
    return write;
}

// The idents a command covers: those asked for, else every ident with rows in the days.
bool identsOf(Context& c, worktime::WorktimeEvaluation& evaluation, QDate from, QDate to,
              std::vector<std::int32_t>* idents)
{
    // Idents given with --ident win over any lookup in the archive.
    const archive::ArchiveFilter& f = c.call.query.filter;
    idents->assign(f.idents.begin(), f.idents.end());
    if (!idents->empty()) {
        // Sorted and deduplicated, so --ident 7 --ident 3 --ident 7 covers 3 and then 7, each
        // once.
        std::sort(idents->begin(), idents->end());
        idents->erase(std::unique(idents->begin(), idents->end()), idents->end());
        return true;
    }
    QString error;
    // Without --ident, the evaluation lists the idents with rows between from and to; a bound the
    // filter lacks is passed on as a null date.
    if (evaluation.idents(from, to, idents, &error))
        return true;
    // The same message form as Fail, but this returns false so that targetTables can stop.
    PrintLine(c.err, QStringLiteral("hlctl: ") + error);
    return false;
}

// The working-time summary's table of each person `idents` covers who has days in the
// filter's (or, without bounds, in the person's own), with its heading; false after saying
// why the archive could not be read.
bool targetTables(Context& c, records::SummaryPeriod by, std::vector<reports::TargetTable>* tables,
                  std::vector<std::pair<QDate, QDate>>* spans)
{
    // The calendar must load before the evaluation is built on it.
    worktime::TargetCalendar calendar;
    QString error;
    // Every archive failure below goes out through this lambda: it prints the error and makes
    // targetTables return false.
    const auto failed = [&] {
        Fail(c.err, error);
        return false;
    };
    if (!calendar.load(c.archive, &error))
        return failed();
    worktime::WorktimeEvaluation evaluation(c.archive, calendar);
    const archive::ArchiveFilter& f = c.call.query.filter;
    std::vector<std::int32_t> idents;
    // identsOf has already printed its error.
    if (!identsOf(c, evaluation, f.from, f.to, &idents))
        return false;
    for (const std::int32_t ident : idents) {
        // The book is read only when one of the filter's bounds is missing.
        archive::WorktimeBook book(c.archive);
        QDate from = f.from, to = f.to, firstDay, lastDay;
        // firstDay and lastDay stay null unless a bound is missing, and then only the missing side
        // uses them.
        if ((!from.isValid() || !to.isValid()) && !book.span(ident, &firstDay, &lastDay, &error))
            return failed();
        // A missing start is the earlier of the opening-balance day and the first day with rows,
        // or the opening day when there are no rows. For example, an opening on 01.01.2024 and a
        // first row on 15.03.2024 give 01.01.2024; with no opening, the first row's day is used.
        if (!from.isValid())
            from = calendar.opening(ident) ? std::min(calendar.opening(ident)->day, firstDay.isValid() ? firstDay : calendar.opening(ident)->day)
                                           : firstDay;
        if (!to.isValid())
            to = lastDay;
        std::vector<worktime::TargetPeriod> periods;
        // A person without days (null span or end before start) gets no table and no span, so
        // tables and spans stay the same length and index-aligned.
        if (!from.isValid() || !to.isValid() || to < from)
            continue;
        if (!evaluation.periods(ident, from, to, by, &periods, &error))
            return failed();
        // A person missing from the names gets an empty name.
        const auto name = c.names.find(ident);
        tables->push_back({ident, name != c.names.end() ? name->second : QString(),
                           ArchiveCommands::SummaryHeading(c.label(ident), ident, from, to),
                           reports::TargetColumns::PeriodTable(periods, by)});
        // spans[i] belongs to tables[i]; summary's bucket loop relies on this pairing.
        spans->emplace_back(from, to);
    }
    return true;
}

int summary(Context& c)
{
    // --by defaults to day; an unknown word yields an empty optional, which is refused below.
    const auto period = records::PeriodFromWord(c.call.values.value(QStringLiteral("by"), QStringLiteral("day")));
    const QString format = c.call.values.value(QStringLiteral("format"), QStringLiteral("text"));
    // Only whether --output was given matters here; its value is read when the workbook is
    // written.
    const bool output = c.call.values.contains(QStringLiteral("output"));
    if (!period)
        return Usage(c.err, QStringLiteral("--by erwartet day, week oder month"));
    // A spreadsheet is binary: it goes into a file, never to the output stream.
    if (format == QLatin1String("xlsx") && !output)
        return Usage(c.err, QStringLiteral("--format xlsx braucht --output DATEI"));
    if (format != QLatin1String("xlsx") && output)
        return Usage(c.err, QStringLiteral("--output gilt nur mit --format xlsx"));
    if (format != QLatin1String("text") && format != QLatin1String("tsv") && format != QLatin1String("csv") &&
        format != QLatin1String("xlsx"))
        return Usage(c.err, QStringLiteral("--format erwartet text, tsv, csv oder xlsx"));
    // The bucket tables are written only by the text path, so they are refused with xlsx.
    const bool buckets = c.call.flags.contains(QLatin1String("buckets"));
    if (buckets && format == QLatin1String("xlsx"))
        return Usage(c.err, QStringLiteral("--buckets gilt nur mit --format text, tsv oder csv"));
    std::vector<reports::TargetTable> tables;
    std::vector<std::pair<QDate, QDate>> spans;
    // targetTables has already said why it failed.
    if (!targetTables(c, *period, &tables, &spans))
        return kFailed;
    if (format == QLatin1String("xlsx")) {
        QString error;
        // The error string is not filled on this branch; the fixed message is printed instead.
        if (!targetWorkbook())
            return Fail(c.err, QStringLiteral("Die Arbeitsmappe konnte nicht geschrieben werden."));
        // The writer's own error is printed when it returns false.
        return targetWorkbook()(tables, c.call.values.value(QStringLiteral("output")), &error) ? 0 : Fail(c.err, error);
    }
    const bool csv = format == QLatin1String("csv");
    // The table as its format writes it: in columns, tab-separated, or CSV with decimal hours.
    const auto lines = [&](const reports::Table& table) {
        if (csv)
            return reports::TableCsv::Lines(table);
        const QStringList rows =
            format == QLatin1String("text") ? reports::TableText::Fixed(table, 14, 11) : reports::TableText::TabSeparated(table);
        // Rows are joined with newlines, get a trailing newline, and are encoded as UTF-8 like the
        // CSV path.
        return (rows.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    };
    // CSV starts with a byte order mark and ends its lines with CRLF; text and tsv use LF.
    QByteArray text = csv ? reports::TableCsv::ByteOrderMark() : QByteArray();
    const QByteArray end = csv ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");
    // An empty line separates persons, but none comes before the first.
    bool first = true;
    for (const reports::TargetTable& t : tables) {
        if (!first)
            text += end;
        first = false;
        text += t.heading.toUtf8() + end;
        text += lines(t.table);
        // Below the table, as the Auswertung says it; not in CSV, whose lines a program reads.
        if (t.table.rounded && !csv)
            text += t.table.roundingNote().toUtf8() + end;
    }
    // After every person's working time, each person's hours for payroll, month by month.
    for (std::size_t i = 0; buckets && i < tables.size(); ++i) {
        reports::Table table;
        // BucketTable has already said why it failed; nothing has been written at this point.
        if (!BucketTable(c, tables[i].ident, spans[i].first, spans[i].second, &table))
            return kFailed;
        text += end + QStringLiteral("Lohnabrechnung: %1").arg(tables[i].heading).toUtf8() + end;
        text += lines(table);
    }
    // The whole output is built in memory and written at once, so a failure anywhere before this
    // writes nothing. A short write gives kFailed without a message.
    if (std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), c.out) != static_cast<std::size_t>(text.size()))
        return kFailed;
    return 0;
}

// The header line is printed even when no day is flagged; the exit is kFlagged (1) when at least
// one day is flagged, else 0.
int check(Context& c)
{
    worktime::TargetCalendar calendar;
    QString error;
    if (!calendar.load(c.archive, &error))
        return Fail(c.err, error);
    std::vector<worktime::FlaggedDay> flagged;
    if (!worktime::WorktimeEvaluation(c.archive, calendar).check(c.call.query.filter, &flagged, &error))
        return Fail(c.err, error);
    PrintLine(c.out, QStringLiteral("Ident-Nummer\tName\tDatum\tGrund"));
    for (const worktime::FlaggedDay& f : flagged)
        PrintLine(c.out, QStringLiteral("%1\t%2\t%3\t%4").arg(f.ident).arg(c.label(f.ident), Dotted(f.date), f.reason));
    return flagged.empty() ? 0 : kFlagged;
}

// MonthArgument sets status only when it returns a null date.
int timesheet(Context& c)
{
    int status = 0;
    const QDate first = MonthArgument(c, QStringLiteral("timesheet"), &status);
    if (!first.isValid())
        return status;
    // Exactly two arguments: the subcommand's name and the file.
    if (c.call.args.size() != 2)
        return Usage(c.err, QStringLiteral("timesheet erwartet die Datei, DATEI.pdf oder DATEI.xlsx"));
    if (c.call.args[1].isEmpty())
        return Usage(c.err, QStringLiteral("timesheet: Der Dateiname ist leer; erwartet wird DATEI.pdf oder DATEI.xlsx"));
    const archive::ArchiveFilter& f = c.call.query.filter;
    QString error;
    if (!monthTimesheet())
        return Fail(c.err, QStringLiteral("Der Stundenzettel konnte nicht geschrieben werden."));
    // The idents come from --ident as given and are passed on even when there are none; today is
    // the current date.
    if (!monthTimesheet()(c.archive, c.names, first, {f.idents.begin(), f.idents.end()}, c.call.args[1],
                          QDate::currentDate(), &error))
        return Fail(c.err, error);
    return 0;
}
// Both --from and --to are required, and the output goes only to the output stream.
int overtimeRecord(Context& c)
{
    const archive::ArchiveFilter& f = c.call.query.filter;
    const QString format = c.call.values.value(QStringLiteral("format"), QStringLiteral("text"));
    if (!f.from.isValid() || !f.to.isValid())
        return Usage(c.err, QStringLiteral("overtime-record braucht --from DATUM und --to DATUM"));
    if (format != QLatin1String("text") && format != QLatin1String("tsv") && format != QLatin1String("csv"))
        return Usage(c.err, QStringLiteral("overtime-record: --format erwartet text, tsv oder csv"));
    if (c.call.args.size() != 1 || c.call.values.contains(QStringLiteral("output")))
        return Usage(c.err, QStringLiteral("overtime-record schreibt auf die Standardausgabe; erwartet wird nur "
                                           "--from, --to, --ident und --format"));
    worktime::TargetCalendar calendar;
    reports::Table table;
    QString error;
    // Load runs only after the calendar has loaded; either failure's message ends up in error.
    if (!calendar.load(c.archive, &error) ||
        !reports::OvertimeRecord::Load(c.archive, calendar, c.names, {f.idents.begin(), f.idents.end()}, f.from, f.to,
                                       &table, &error))
        return Fail(c.err, error);
    // csv goes through Csv, while text and tsv share Text, whose last argument selects tab
    // separation.
    const QByteArray text = format == QLatin1String("csv")
                                ? reports::OvertimeRecord::Csv(table, f.from, f.to)
                                : reports::OvertimeRecord::Text(table, f.from, f.to, format == QLatin1String("tsv"));
    if (std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), c.out) != static_cast<std::size_t>(text.size()))
        return kFailed;
    return 0;
}

struct Subcommand {
    const char* name;
    int (*run)(Context&);
};
// Names are matched exactly and the first match wins. summary is not listed: Handles accepts it
// only with --soll, and Run sends it to summary before searching this table.
constexpr Subcommand kSubcommands[] = {
    {"plan", Plan},       {"plans", Plans},   {"holiday", Holiday}, {"holidays", Holidays},
    {"absence", Absence}, {"absences", Absences}, {"balance", Balance}, {"office", Office},
    {"check", check},     {"timesheet", timesheet},
    {"correct", Correct}, {"corrections", CorrectionList}, {"log", Log}, {"verify", Verify},
    {"close", Close},     {"reopen", Reopen}, {"closes", Closes}, {"overtime-record", overtimeRecord},
    {"payout", Payout},   {"payouts", Payouts}, {"person", Person}, {"wage-type", WageType}, {"wage-types", WageTypes},
    {"payroll", Payroll},
};

} // namespace

QDate worktimerun::MonthArgument(Context& c, const QString& command, int* status)
{
    const QString month = c.call.values.value(QStringLiteral("month"));
    // "01." is put before the month, so "11.2026" parses as 01.11.2026. A missing --month leaves
    // "01.", which does not parse and gives the usage message naming `command`.
    const QDate first = QDate::fromString(QStringLiteral("01.") + month, QStringLiteral("dd.MM.yyyy"));
    if (!first.isValid()) {
        *status = Usage(c.err, QStringLiteral("%1 braucht --month MM.JJJJ, z.B. --month 11.2026").arg(command));
        return {};
    }
    // A month that parses but lies outside SupportedDays is refused with the supported range.
    if (!archive::SupportedDays::Contains(first)) {
        *status = Usage(c.err, QStringLiteral("--month %1: %2").arg(month, archive::SupportedDays::RangeText()));
        return {};
    }
    return first;
}

// The timesheet writer as set (possibly empty), for commands in other files such as close.
const WorktimeCommands::MonthTimesheet& worktimerun::TimesheetWriter() { return monthTimesheet(); }

const payroll::PayrollHandover::Source& worktimerun::PayrollSource() { return payrollSource(); }

const std::vector<WorktimeOption>& WorktimeCommands::Options()
{
    // Built once. soll and remove have no value name and so are switches; month takes MM.JJJJ.
    static const std::vector<WorktimeOption> options{
        {QStringLiteral("soll"), QStringLiteral("summary: Ist, Soll (bis heute), Gutschrift\n(Urlaub, Krank), Differenz und Saldo statt der Tasten")},
        {QStringLiteral("month"), QStringLiteral("timesheet, close, reopen, closes, payout, payroll:\nder Monat"), QStringLiteral("MM.JJJJ")},
        {QStringLiteral("remove"), QStringLiteral("plan, absence: den Plan ab --from, die Abwesenheit\nentfernen; payout: die Auszahlung NR, wage-type:\ndie Lohnart entfernen")},
    };
    return options;
}

bool WorktimeCommands::Handles(const QString& subcommand, const QStringList& flags)
{
    // summary belongs to these commands only with --soll.
    if (subcommand == QLatin1String("summary"))
        return flags.contains(QLatin1String("soll"));
    return std::any_of(std::begin(kSubcommands), std::end(kSubcommands),
                       [&](const Subcommand& s) { return subcommand == QLatin1String(s.name); });
}

// args.value returns an empty string for a missing index, so short argument lists are handled. For
// example, "timesheet m.XLSX" gives false, while "timesheet m.pdf" and "close" give true.
bool WorktimeCommands::Draws(const QStringList& args)
{
    // A workbook's name as spreadsheet::XlsxWorkbook::IsWorkbookPath takes it, which these
    // commands do not link. A close keeps the month's timesheet as a PDF.
    return (args.value(0) == QLatin1String("timesheet") &&
            !args.value(1).endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)) ||
           args.value(0) == QLatin1String("close");
}

int WorktimeCommands::Run(const WorktimeCall& call, std::FILE* out, std::FILE* err)
{
    // The archive and the names start empty, and open fills both; nothing runs when it fails.
    Context context{call, out, err, {}, {}};
    if (!context.open())
        return kFailed;
    // call.args must not be empty: its first entry is the subcommand's name.
    if (call.args.first() == QLatin1String("summary"))
        return summary(context);
    for (const Subcommand& s : kSubcommands)
        if (call.args.first() == QLatin1String(s.name))
            return s.run(context);
    // Only a name that neither summary nor the table matches reaches this usage message.
    return Usage(err, QStringLiteral("unbekannter Befehl archive ") + call.args.first());
}

// These three setters replace the function-local statics; the commands call them as they stand at
// that moment.
void WorktimeCommands::SetMonthTimesheet(MonthTimesheet write) { monthTimesheet() = std::move(write); }

void WorktimeCommands::SetTargetWorkbook(TargetWorkbook write) { targetWorkbook() = std::move(write); }

void WorktimeCommands::SetPayrollSource(payroll::PayrollHandover::Source source) { payrollSource() = std::move(source); }

} // namespace hlctl
