// hlctl archive: corrections, the log, verification, month close and reopen.
#include "tools/WorktimeRun.h"

#include "archive/BookLog.h"
#include "archive/Corrections.h"
#include "archive/MonthCloses.h"
#include "tools/Output.h"
#include "worktime/Hours.h"
#include "worktime/MonthClose.h"

#include <QDir>

namespace hlctl::worktimerun {

namespace {

// "HH:MM" or "HH:MM:SS"; *withSeconds says which.
bool parseClock(const QString& text, QTime* time, bool* withSeconds = nullptr)
{
    *time = QTime::fromString(text, QStringLiteral("H:mm:ss"));
    // *withSeconds comes from the first parse only, the one with seconds: "8:30" reports false and
    // "8:30:15" reports true.
    if (withSeconds)
        *withSeconds = time->isValid();
    // The hours-and-minutes form is tried only when the form with seconds failed.
    if (!time->isValid())
        *time = QTime::fromString(text, QStringLiteral("H:mm"));
    return time->isValid();
}

// "HH:MM" on `day`, or "TT.MM.JJJJ HH:MM"; `after` (when valid) moves a bare time before it
// to the next day (an end after midnight).
bool parseMoment(const QString& text, QDate day, const QDateTime& after, QDateTime* at)
{
    // simplified() collapses runs of whitespace, so the split gives one part for a bare time and
    // two for a date plus a time; any other count is refused.
    const QStringList parts = text.simplified().split(QLatin1Char(' '));
    QTime time;
    if (parts.size() == 2) {
        // A date given with the time is taken as is, without the move to the next day.
        const QDate date = ArchiveCommands::ParseDate(parts[0]);
        if (!date.isValid() || !parseClock(parts[1], &time))
            return false;
        *at = QDateTime(date, time);
        return true;
    }
    if (parts.size() != 1 || !parseClock(parts[0], &time))
        return false;
    *at = QDateTime(day, time);
    // A bare time at or before `after` is moved to the next day. With `after` at 22:00 on the day
    // and the text "06:00", the result is 06:00 on the following day; an equal time also moves, so
    // the result is always later than `after`.
    if (after.isValid() && *at <= after)
        *at = at->addDays(1);
    return true;
}

// Reads --key into *code; without the option code stays 0 and the status is 0. A value that is no
// number or lies outside 1..20, such as "21", gives the usage status.
int key(Context& c, int* code)
{
    *code = 0;
    if (!c.call.values.contains(QStringLiteral("key")))
        return 0;
    bool ok = false;
    *code = c.call.values.value(QStringLiteral("key")).toInt(&ok);
    return ok && *code >= 1 && *code <= 20 ? 0 : Usage(c.err, QStringLiteral("--key erwartet eine Taste von 1 bis 20"));
}

} // namespace

// Parses the correct subcommand (a kind word, ident, day and, for some kinds, a start time, with
// options) into an archive::Correction and adds it through archive::Corrections. The word withdraw
// instead takes the number of an earlier correction and withdraws it. The --reason text is passed
// to both paths as given.
int Correct(Context& c)
{
    const QStringList& args = c.call.args;
    const QString reason = c.call.values.value(QStringLiteral("reason"));
    const QString word = args.value(1);
    QString error;
    if (word == QLatin1String("withdraw")) {
        bool ok = false;
        // withdraw needs exactly three arguments, the last a number; anything else is a usage
        // error before the archive is asked.
        const qint64 id = args.value(2).toLongLong(&ok);
        if (args.size() != 3 || !ok)
            return Usage(c.err, QStringLiteral("correct withdraw erwartet die Nummer der Korrektur (archive corrections)"));
        if (!archive::Corrections::Withdraw(c.archive, id, reason, &error))
            return Fail(c.err, error);
        PrintLine(c.out, QStringLiteral("Korrektur Nr. %1 zurückgenommen.").arg(id));
        return 0;
    }
    archive::Correction correction;
    std::int32_t ident = 0;
    // Every other word must name a correction kind and come with at least an ident and a day; the
    // exact argument count is checked per kind below.
    if (!archive::Correction::FromWord(word, &correction.kind) || args.size() < 4 || !IdentOf(args[2], &ident))
        return Usage(c.err, QStringLiteral("correct erwartet end, add, change, remove oder acknowledge mit IDENT DATUM, "
                                           "oder withdraw NR"));
    const QDate day = ArchiveCommands::ParseDate(args[3]);
    if (!day.isValid())
        return Usage(c.err, QStringLiteral("correct: \"%1\" ist kein Datum (TT.MM.JJJJ)").arg(args[3]));
    correction.ident = ident;
    correction.day = day;
    correction.reason = reason;
    int code = 0;
    if (const int status = key(c, &code))
        return status;
    // Parses an optional moment option: an absent or empty option succeeds and leaves *at as it
    // was, otherwise the text goes through parseMoment on the correction's day with `after` as the
    // anchor.
    const auto moment = [&](const char* option, const QDateTime& after, QDateTime* at) {
        const QString text = c.call.values.value(QLatin1String(option));
        if (text.isEmpty() || parseMoment(text, day, after, at))
            return true;
        Usage(c.err, QStringLiteral("--%1 erwartet HH:MM oder \"TT.MM.JJJJ HH:MM\", nicht \"%2\"").arg(QLatin1String(option), text));
        return false;
    };
    // End, change and remove refer to a recorded period, so they need its start time as the fifth
    // argument; add and acknowledge take only ident and day.
    const bool namesPeriod = correction.kind == archive::Correction::Kind::End ||
                             correction.kind == archive::Correction::Kind::Change ||
                             correction.kind == archive::Correction::Kind::Remove;
    if (namesPeriod) {
        QTime time;
        bool seconds = false;
        if (args.size() != 5 || !parseClock(args[4], &time, &seconds))
            return Usage(c.err, QStringLiteral("correct %1 erwartet IDENT DATUM ZEIT, den Beginn des Zeitraums (HH:MM)")
                                    .arg(word));
        std::optional<QDateTime> end;
        // For change, --key is the new key; the period is told apart by its second.
        const int periodKey = correction.kind == archive::Correction::Kind::Change ? 0 : code;
        // Whether the start time carried seconds is passed on as the fourth argument; the found
        // period is written into `correction`, whose target the steps below read.
        if (!archive::Corrections::FindPeriod(c.archive, ident, QDateTime(day, time), !seconds, periodKey, &correction,
                                              &end, &error))
            return Fail(c.err, error);
    } else if (args.size() != 4) {
        return Usage(c.err, QStringLiteral("correct %1 erwartet IDENT DATUM").arg(word));
    }
    // Start of the period as a moment: target.day at target.clockSecond seconds after midnight,
    // with a negative second taken as midnight. Example: clockSecond 30600 gives 08:30:00.
    const QDateTime periodStart(correction.target.day, QTime::fromMSecsSinceStartOfDay(std::max(0, correction.target.clockSecond) * 1000));
    switch (correction.kind) {
    // end requires --at, parsed with the period start as `after`, so an end at or before that
    // start falls on the next day.
    case archive::Correction::Kind::End:
        if (!c.call.values.contains(QStringLiteral("at")))
            return Usage(c.err, QStringLiteral("correct end braucht --at HH:MM, das Ende des Zeitraums"));
        if (!moment("at", periodStart, &correction.newEnd))
            return kFailed;
        break;
    // add needs start, end and a key. The end is read relative to the new start, so --start 22:00
    // --end 06:00 spans midnight.
    case archive::Correction::Kind::Add:
        if (!c.call.values.contains(QStringLiteral("start")) || !c.call.values.contains(QStringLiteral("end")) || code == 0)
            return Usage(c.err, QStringLiteral("correct add braucht --start HH:MM, --end HH:MM und --key N"));
        if (!moment("start", {}, &correction.newStart) || !moment("end", correction.newStart, &correction.newEnd))
            return kFailed;
        correction.newCode = code;
        break;
    // change may set any of start, end and key; without --key newCode is 0. The end is anchored on
    // the new start when one is given, else on the found period's start.
    case archive::Correction::Kind::Change:
        if (!moment("start", {}, &correction.newStart) ||
            !moment("end", correction.newStart.isValid() ? correction.newStart : periodStart, &correction.newEnd))
            return kFailed;
        correction.newCode = code;
        break;
    // remove and acknowledge carry nothing beyond the period or day already identified.
    case archive::Correction::Kind::Remove:
    case archive::Correction::Kind::Acknowledge:
        break;
    }
    // The confirmation prints correction.id and changeText() as they stand after Add.
    if (!archive::Corrections::Add(c.archive, &correction, &error))
        return Fail(c.err, error);
    PrintLine(c.out, QStringLiteral("Korrektur Nr. %1: %2").arg(correction.id).arg(correction.changeText()));
    return 0;
}

// Read receives no ident (std::nullopt), so the --ident filter is applied here row by row, and an
// empty ident list keeps every row; the all flag is passed straight to Read.
int CorrectionList(Context& c)
{
    const archive::ArchiveFilter& f = c.call.query.filter;
    std::vector<archive::Correction> all;
    QString error;
    if (!archive::Corrections::Read(c.archive, std::nullopt, f.from, f.to, c.call.flags.contains(QLatin1String("all")), &all,
                                    &error))
        return Fail(c.err, error);
    PrintLine(c.out, QStringLiteral("Nr\tIdent-Nummer\tName\tDatum\tArt\tÄnderung\tGrund\tvon\tam\tzurückgenommen"));
    for (const archive::Correction& k : all) {
        if (!f.idents.empty() && std::find(f.idents.begin(), f.idents.end(), k.ident) == f.idents.end())
            continue;
        // The last column stays empty for an active correction; a withdrawn one shows when, by
        // whom and why.
        const QString withdrawn = k.active() ? QString()
                                             : QStringLiteral("%1 von %2: %3").arg(k.withdrawnAt, k.withdrawnBy,
                                                                                   k.withdrawnReason);
        PrintLine(c.out, QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\t%7\t%8\t%9")
                             .arg(k.id)
                             .arg(k.ident)
                             .arg(Escaped(c.label(k.ident)), Dotted(k.day), archive::Correction::KindText(k.kind),
                                  k.changeText(), k.reason, k.actor, k.madeAt) +
                             QLatin1Char('\t') + withdrawn);
    }
    return 0;
}

// Log accepts at most one --ident, which Read receives as an optional; without --ident it receives
// std::nullopt.
int Log(Context& c)
{
    const archive::ArchiveFilter& f = c.call.query.filter;
    if (f.idents.size() > 1)
        return Usage(c.err, QStringLiteral("log nimmt höchstens eine --ident"));
    std::vector<archive::LogLine> lines;
    QString error;
    if (!archive::BookLog::Read(c.archive, f.from, f.to,
                                f.idents.empty() ? std::nullopt : std::optional<std::int32_t>(f.idents.front()), &lines,
                                &error))
        return Fail(c.err, error);
    PrintLine(c.out, QStringLiteral("Nr\tZeit\tvon\tAktion\tIdent-Nummer\tBetrifft\tAlt\tNeu"));
    // Subject and the old and new values go through Escaped before they join the tab-separated
    // line; the ident column is empty for a line without an ident.
    for (const archive::LogLine& l : lines)
        PrintLine(c.out, QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\t%7\t%8")
                             .arg(l.seq)
                             .arg(l.at, l.actor, l.action, l.ident ? QString::number(*l.ident) : QString(),
                                  Escaped(l.subject), Escaped(l.oldValue), Escaped(l.newValue)));
    return 0;
}

// Three outcomes: Fail when verification could not run, kFlagged after printing every problem
// found, and 0 with a confirming line when there are none.
int Verify(Context& c)
{
    QStringList problems;
    QString error;
    if (!worktime::MonthClose::Verify(c.archive, c.call.query.folder, &problems, &error))
        return Fail(c.err, error);
    for (const QString& problem : problems)
        PrintLine(c.out, problem);
    if (!problems.isEmpty())
        return kFlagged;
    PrintLine(c.out, QStringLiteral("Das Protokoll und die abgeschlossenen Monate stimmen mit dem Archiv überein."));
    return 0;
}

// Puts "01." in front of --month, so MM.yyyy parses as the first day of that month with the
// dd.MM.yyyy format; a one-digit month fails that format. An invalid or missing month prints the
// usage line and returns an invalid date, which the callers turn into kFailed.
QDate MonthOption(Context& c, const QString& command)
{
    const QDate first = QDate::fromString(QStringLiteral("01.") + c.call.values.value(QStringLiteral("month")),
                                          QStringLiteral("dd.MM.yyyy"));
    if (!first.isValid())
        Usage(c.err, QStringLiteral("%1 braucht --month MM.JJJJ, z.B. --month 11.2026").arg(command));
    return first;
}

// Close checks, in this order, for a valid month, an --archive folder for the timesheet and an
// installed TimesheetWriter, all before anything is written.
int Close(Context& c)
{
    const QDate month = MonthOption(c, QStringLiteral("close"));
    if (!month.isValid())
        return kFailed;
    if (c.call.query.folder.isEmpty())
        return Usage(c.err, QStringLiteral("close braucht --archive ORDNER: dort wird der Stundenzettel des Abschlusses "
                                           "abgelegt"));
    const WorktimeCommands::MonthTimesheet& sheet = TimesheetWriter();
    if (!sheet)
        return Fail(c.err, QStringLiteral("Der Stundenzettel konnte nicht geschrieben werden."));
    // Adapts the timesheet writer to the call MonthClose::Close makes, adding the current date as
    // the sheet's date argument.
    const auto write = [&](archive::Archive& archive, const std::map<std::int32_t, QString>& names, QDate first,
                           const std::vector<std::int32_t>& idents, const QString& path, QString* error) {
        return sheet(archive, names, first, idents, path, QDate::currentDate(), error);
    };
    const archive::ArchiveFilter& f = c.call.query.filter;
    std::vector<archive::ClosedMonth> closed;
    QString error;
    // The --ident list goes to Close as a vector, empty when no --ident was given; each month that
    // Close reports is printed with its version, balance, sheet path and hash.
    if (!worktime::MonthClose::Close(c.archive, c.call.query.folder, c.names, month, {f.idents.begin(), f.idents.end()},
                                     write, &closed, &error))
        return Fail(c.err, error);
    for (const archive::ClosedMonth& m : closed)
        PrintLine(c.out, QStringLiteral("%1 abgeschlossen für %2 (Version %3), Saldo %4; Stundenzettel %5, SHA-256 %6")
                             .arg(m.monthText(), Escaped(c.label(m.ident)))
                             .arg(m.version)
                             .arg(worktime::Hours::Text(m.balance), QDir::toNativeSeparators(m.pdf), m.pdfHash));
    return 0;
}

int Reopen(Context& c)
{
    const QDate month = MonthOption(c, QStringLiteral("reopen"));
    if (!month.isValid())
        return kFailed;
    const archive::ArchiveFilter& f = c.call.query.filter;
    QString error;
    // Reopen receives the month's first day, the --ident list and the --reason text as given; the
    // confirmation names only the month.
    if (!archive::MonthCloses::Reopen(c.archive, month, {f.idents.begin(), f.idents.end()},
                                      c.call.values.value(QStringLiteral("reason")), &error))
        return Fail(c.err, error);
    PrintLine(c.out, QStringLiteral("%1 wieder geöffnet.").arg(month.toString(QStringLiteral("MM.yyyy"))));
    return 0;
}

int Closes(Context& c)
{
    std::vector<archive::ClosedMonth> all;
    QString error;
    // --month is optional here and parsed without a usage message; when it is absent, an invalid
    // QDate is passed to Read.
    const QDate month = c.call.values.contains(QStringLiteral("month"))
                            ? QDate::fromString(QStringLiteral("01.") + c.call.values.value(QStringLiteral("month")),
                                                QStringLiteral("dd.MM.yyyy"))
                            : QDate();
    if (!archive::MonthCloses::Read(c.archive, std::nullopt, month, &all, &error))
        return Fail(c.err, error);
    const archive::ArchiveFilter& f = c.call.query.filter;
    PrintLine(c.out, QStringLiteral("Monat\tIdent-Nummer\tName\tVersion\tabgeschlossen\tvon\tSaldo\tStundenzettel\t"
                                    "SHA-256\twieder geöffnet"));
    for (const archive::ClosedMonth& m : all) {
        // Idents are filtered here after the read, as in CorrectionList.
        if (!f.idents.empty() && std::find(f.idents.begin(), f.idents.end(), m.ident) == f.idents.end())
            continue;
        // The last column stays empty while the month is closed; a reopened month shows when, by
        // whom and why.
        const QString reopened =
            m.closed() ? QString() : QStringLiteral("%1 von %2: %3").arg(m.reopenedAt, m.reopenedBy, m.reopenReason);
        PrintLine(c.out, QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\t%7\t%8\t%9")
                             .arg(m.monthText())
                             .arg(m.ident)
                             .arg(Escaped(c.label(m.ident)))
                             .arg(m.version)
                             .arg(m.closedAt, m.closedBy, worktime::Hours::Text(m.balance), m.pdf, m.pdfHash) +
                             QLatin1Char('\t') + reopened);
    }
    return 0;
}

} // namespace hlctl::worktimerun
