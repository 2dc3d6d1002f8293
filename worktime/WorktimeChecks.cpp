/*
 * Flags days that break working-time rules or have gaps in the record, and appends each one to
 * *flagged with the person, the date and a German sentence. OfDays checks each day on its own and
 * against the previous calendar day. OfAverage checks a sliding span of weeks, and OfSundays
 * checks work on Sundays and holidays, their replacement days and the free Sundays of the year.
 * OfMissingDays flags owed days without bookings, OfAbsences flags vacation on worked days, and
 * OfReadouts flags full terminal memories and gaps between readouts. Time is compared as the
 * sheets show it, rounded once to the minute.
 */
#include "worktime/WorktimeChecks.h"

#include "worktime/Hours.h"
#include "worktime/MonthSheet.h"
#include "worktime/ShownFigures.h"

#include "records/LocalDayCutter.h"

#include <QDateTime>

#include <algorithm>
#include <functional>
#include <utility>

namespace worktime {

namespace {

QString dotted(QDate day) { return day.toString(QStringLiteral("dd.MM.yyyy")); }

// A day's time as its Ist shows it: rounded once to the minute.
std::int64_t shown(std::int64_t seconds) { return ShownFigures::Minutes(seconds) * 60; }

bool inside(QDate day, QDate from, QDate to)
{
    // An invalid bound leaves that side open; with both bounds invalid, every day is inside.
    return (!from.isValid() || day >= from) && (!to.isValid() || day <= to);
}

// A limit as the sentences name it: whole hours as "10", else "10:30".
QString limit(std::int64_t seconds)
{
    // Example: 36000 s gives "10", and 37800 s gives Hours::Text's form.
    return seconds % 3600 == 0 ? QString::number(seconds / 3600) : Hours::Text(seconds);
}

QString clock(std::int64_t moment)
{
    // fromSecsSinceEpoch gives local time, so the clock time is the one of the machine's time
    // zone.
    return QDateTime::fromSecsSinceEpoch(moment).toString(QStringLiteral("HH:mm"));
}

std::int64_t worked(const std::map<QDate, DayWork>& days, QDate date)
{
    const auto found = days.find(date);
    return found != days.end() ? shown(found->second.workedSeconds) : 0;
}

// Monday (1) to Saturday (6) are Werktage; Sunday (7) is not.
bool werktag(QDate date) { return date.dayOfWeek() <= 6; }

// The breaks of a day: its key times in order, the time between them a break where it lasts
// at least the shortest that counts; a shorter one neither counts nor ends the work in a row.
void checkBreaks(const DayWork& day, const WorktimeRules& rules, const std::function<void(const QString&)>& flag)
{
    // A day whose end is missing is flagged for that: its key time is not what was worked.
    if (!day.events || day.pieces.empty() || day.openEnd || day.carriedOver || !day.longPeriods.empty())
        return;
    // The pieces are sorted by start, so gaps and overlaps are found in a single pass.
    std::vector<std::pair<std::int64_t, std::int64_t>> times;
    for (const ClockPiece& piece : day.pieces)
        times.emplace_back(piece.begin, piece.end);
    std::sort(times.begin(), times.end());
    // `end` starts at the first piece's start, so no break is counted before the first piece.
    std::int64_t breaks = 0, stretch = 0, longest = 0, stretchFrom = times.front().first;
    std::int64_t longestFrom = 0, longestTo = 0, end = times.front().first;
    for (const auto& [begin, finish] : times) {
        // Only a gap of at least shortestBreak adds to the breaks and restarts the stretch.
        // Example with a shortestBreak of 15 min and pieces 8:00-12:00, 12:10-14:00 and
        // 14:30-17:00: the 10-minute gap is ignored, so the stretch is 4:00 + 1:50 = 5:50 from
        // 8:00 to 14:00, and the 30-minute gap counts as break.
        if (begin - end >= rules.shortestBreak) {
            breaks += begin - end;
            stretch = 0;
            stretchFrom = begin;
        }
        const std::int64_t from = std::max(begin, end); // overlapping times count once
        if (finish > from)
            stretch += finish - from;
        // `end` is the latest finish so far, so a piece lying inside an earlier one adds neither
        // work nor a break.
        end = std::max(end, finish);
        // The longest stretch is recorded with its start and its end time, so the sentence can
        // name the clock times.
        if (stretch > longest) {
            longest = stretch;
            longestFrom = stretchFrom;
            longestTo = end;
        }
    }
    const std::int64_t work = shown(day.workedSeconds);
    // Strict comparisons: work exactly at breakAfter or longBreakAfter still needs the smaller
    // amount.
    const std::int64_t needed = work > rules.longBreakAfter ? rules.longBreakNeeded
                                : work > rules.breakAfter    ? rules.breakNeeded
                                                             : 0;
    // Breaks are rounded the same way as work before the comparison.
    if (shown(breaks) < needed)
        flag(QStringLiteral("Zu wenig Pause nach § 4 ArbZG: %1 Std. Arbeit, nur %2 Std. Pause (mindestens %3 Std.; "
                            "Pausen unter %4 Std. zählen nicht).")
                 .arg(Hours::Text(work), Hours::Text(shown(breaks)), Hours::Text(needed),
                      Hours::Text(rules.shortestBreak)));
    if (shown(longest) > rules.longestStretch)
        flag(QStringLiteral("Mehr als %1 Std. Arbeit am Stück ohne Pause (§ 4 ArbZG): %2 Std. von %3 bis %4 Uhr "
                            "ohne eine Pause von mindestens %5 Std.")
                 .arg(Hours::Text(rules.longestStretch), Hours::Text(shown(longest)), clock(longestFrom),
                      clock(longestTo), Hours::Text(rules.shortestBreak)));
}

} // namespace

void WorktimeChecks::OfDays(std::int32_t ident, const std::map<QDate, DayWork>& days, std::vector<FlaggedDay>* flagged,
                            const WorktimeRules& rules)
{
    for (const auto& [date, day] : days) {
        // The init-capture copies the structured binding, which a lambda could not capture by name
        // before C++20.
        const auto flag = [&, date = date](const QString& reason) { flagged->push_back({ident, date, reason}); };
        if (day.openEnd)
            flag(QStringLiteral("Kein \"Aus\" nach der letzten Tätigkeit: Das Ende des Arbeitstags fehlt."));
        // Each activity still running at the readout gets its own flag.
        for (const QString& running : day.running)
            flag(QStringLiteral("Beim Auslesen lief noch %1; bis eine spätere Auslesung es beendet, zählt es 0:00 Std.")
                     .arg(running));
        // Each long period without "Aus" gets its own flag with its start and duration.
        for (const LongPeriod& period : day.longPeriods)
            flag(QStringLiteral("Arbeit ohne \"Aus\" vom %1 Uhr an über %2 Std. (mehr als 16 Std.): Wahrscheinlich "
                                "fehlt ein \"Aus\"; die Zeit zählt deshalb an Mitternacht geteilt zu den "
                                "Kalendertagen.")
                     .arg(QDateTime::fromSecsSinceEpoch(period.start).toString(QStringLiteral("dd.MM.yyyy HH:mm")),
                          Hours::Text(period.seconds)));
        if (shown(day.workedSeconds) > rules.maxWork)
            flag(QStringLiteral("Mehr als %1 Stunden Arbeitszeit: %2 Std.")
                     .arg(limit(rules.maxWork), Hours::Text(shown(day.workedSeconds))));
        // Rest is measured from the previous calendar day's workEnd to this day's workStart. It is
        // skipped for a carried-over day, a day without a start, or when the day before has no
        // entry or no end.
        const auto before = days.find(date.addDays(-1));
        if (!day.carriedOver && day.workStart && before != days.end() && before->second.workEnd) {
            const std::int64_t rest = *day.workStart - *before->second.workEnd;
            // A negative rest, where this start lies before the previous end, is not flagged here.
            if (rest >= 0 && rest < rules.minRest)
                flag(QStringLiteral("Ruhezeit von nur %1 Std. seit dem Arbeitsende am Vortag um %2 Uhr "
                                    "(mindestens %3 Std.).")
                         .arg(Hours::Text(rest), clock(*before->second.workEnd), limit(rules.minRest)));
        }
        checkBreaks(day, rules, flag);
    }
}

int WorktimeChecks::LookBack(const WorktimeRules& rules, QDate from)
{
    // The furthest back the checks reach before `from`: the averaging span, either replacement-day
    // span, or back to 1 January, where OfSundays counts the year's worked Sundays from. An
    // invalid `from` leaves out the year.
    const int year = from.isValid() ? from.dayOfYear() : 0;
    return std::max({7 * rules.averageWeeks, rules.sundayReplacementDays, rules.holidayReplacementDays, year});
}

void WorktimeChecks::OfAverage(std::int32_t ident, const std::map<QDate, DayWork>& days, const WorktimeRules& rules,
                               std::vector<FlaggedDay>* flagged)
{
    if (days.empty())
        return;
    // The span of the average in days, counting every calendar day.
    const int span = 7 * rules.averageWeeks;
    // Running sums from `begin`, a span before the first day with work: a day without an
    // entry worked nothing.
    const QDate begin = days.begin()->first.addDays(-span), end = days.rbegin()->first;
    // Prefix sums that start with 0, so work[at] - work[at - span] is the work of the span days
    // ending on `date`; workdays is built the same way.
    std::vector<std::int64_t> work{0};
    std::vector<std::int64_t> workdays{0};
    bool over = false;
    for (QDate date = begin; date <= end; date = date.addDays(1)) {
        const std::int64_t today = worked(days, date);
        work.push_back(work.back() + today);
        // A Sunday worked is a workday too: the limits of the workday hold for it.
        workdays.push_back(workdays.back() + (werktag(date) || today > 0 ? 1 : 0));
        const std::size_t at = work.size() - 1;
        // Before a full span has been summed there is no average. Because `begin` lies a whole
        // span before the first day, the first day already has a full window.
        if (at < static_cast<std::size_t>(span))
            continue;
        const std::int64_t sum = work[at] - work[at - span];
        const std::int64_t count = workdays[at] - workdays[at - span];
        // Example with averageWeeks 1 and averageWork 8:00: Monday to Saturday worked, 50:00 in
        // all, is 6 workdays and 50 > 48, so the span is over the limit.
        const bool now = count > 0 && sum > rules.averageWork * count;
        // Only the day the span turns over the limit is flagged, and only when that day has work;
        // while the span stays over, later days are not flagged again. Falling back under the
        // limit allows a new flag later.
        if (now && !over && today > 0)
            flagged->push_back(
                {ident, date,
                 QStringLiteral("Im Durchschnitt mehr als %1 Std. je Werktag (§ 3 ArbZG): %2 Std. in %3 bis zu diesem "
                                "Tag (%4 Werktage von Montag bis Samstag, zusammen %5 Std.).")
                     .arg(Hours::Text(rules.averageWork), Hours::Text(shown(sum / count)),
                          rules.averageWeeks == 1 ? QStringLiteral("der Woche")
                                                  : QStringLiteral("den %1 Wochen").arg(rules.averageWeeks))
                     .arg(count)
                     .arg(Hours::Text(sum))});
        over = now;
    }
}

void WorktimeChecks::OfSundays(std::int32_t ident, const std::map<QDate, DayWork>& days, const Marks& marks,
                               const WorktimeRules& rules, QDate today, std::vector<FlaggedDay>* flagged)
{
    // Sundays and holidays are days by the clock: a night shift begun on Saturday works on
    // Sunday after midnight, one begun on Sunday evening only until midnight. A day of a
    // period cut at midnight holds no work of its own until the missing "Aus" is corrected:
    // its own flag says so.
    std::map<QDate, std::int64_t> clock;
    records::LocalDayCutter cutter;
    for (const auto& [date, day] : days) {
        // Carried-over days are skipped; their work is counted on the day it belongs to.
        if (day.carriedOver)
            continue;
        if (day.pieces.empty()) {
            clock[date] += day.workedSeconds; // day totals: the day's time, no clock
            continue;
        }
        // Each piece is split at local midnight, and each part is added to the calendar day it
        // falls on.
        for (const ClockPiece& piece : day.pieces)
            cutter.cut(piece.begin, static_cast<std::uint64_t>(piece.end - piece.begin),
                       [&](const records::LocalDayCutter::Piece& part) {
                           clock[part.day] += static_cast<std::int64_t>(part.seconds);
                       });
    }
    // A day with no clock entry counts as 0.
    const auto workedOn = [&](QDate d) {
        const auto found = clock.find(d);
        return found != clock.end() ? shown(found->second) : 0;
    };
    std::map<int, int> sundays; // worked so far, per year
    // A piece running past midnight can put time into the day after the last asked day.
    const QDate lastKept = days.empty() ? QDate() : days.rbegin()->first;
    for (const auto& [date, seconds] : clock) {
        if (date > lastKept)
            break; // after midnight of the last day asked for: not asked for
        const std::int64_t work = shown(seconds);
        const bool sunday = date.dayOfWeek() == 7;
        const bool holiday = marks(ident, date) & PublicHoliday;
        if (work <= 0 || (!sunday && !holiday))
            continue;
        // A non-empty rules.sundayWork leaves out only this flag; the replacement-day and
        // free-Sunday checks still run.
        if (rules.sundayWork.isEmpty())
            flagged->push_back({ident, date,
                                (sunday ? QStringLiteral("Arbeit an einem Sonntag (§ 9 ArbZG): %1 Std.")
                                        : QStringLiteral("Arbeit an einem gesetzlichen Feiertag (§ 9 ArbZG): %1 Std."))
                                    .arg(Hours::Text(work))});
        // A holiday on a Sunday is a Sunday's work: its day off is due as soon.
        const int span = sunday ? rules.sundayReplacementDays : rules.holidayReplacementDays;
        // The span counts the worked day itself. With 14 days, `last` is date + 13, and the days
        // date + 1 to date + 13 are searched.
        const QDate last = date.addDays(span - 1);
        // Checked only once the whole span has passed by `today`; until then the day off can still
        // come.
        if (today.isValid() && last <= today) {
            bool off = false;
            for (QDate d = date.addDays(1); d <= last && !off; d = d.addDays(1))
                off = werktag(d) && !(marks(ident, d) & (PublicHoliday | Vacation | Sick)) && workedOn(d) == 0;
            // The missing replacement day is flagged on the span's last day.
            if (!off)
                flagged->push_back(
                    {ident, last,
                     QStringLiteral("Kein Ersatzruhetag für die Arbeit am %1, dem %2 (§ 11 ArbZG): In den %3 Tagen von "
                                    "diesem bis zum %4 war kein Werktag arbeitsfrei.")
                         .arg(sunday ? QStringLiteral("Sonntag") : QStringLiteral("Feiertag"), dotted(date))
                         .arg(span)
                         .arg(dotted(last))});
        }
        if (!sunday)
            continue;
        const int year = date.year();
        int inYear = 0;
        // Counts the year's Sundays, 52 or 53.
        for (QDate d(year, 1, 1); d.year() == year; d = d.addDays(1))
            inYear += d.dayOfWeek() == 7 ? 1 : 0;
        // Flags only once a year, on the worked Sunday that leaves fewer than freeSundays free.
        // With 52 Sundays and 15 free ones required, that is the 38th worked Sunday, leaving 14.
        // The count covers only the days given, so the days must reach back to 1 January.
        if (++sundays[year] == inYear - rules.freeSundays + 1)
            flagged->push_back(
                {ident, date,
                 QStringLiteral("Weniger als %1 freie Sonntage im Jahr %2 (§ 11 ArbZG): Dies ist der %3. Sonntag mit "
                                "Arbeit; von %4 Sonntagen können nur noch %5 frei bleiben.")
                     .arg(rules.freeSundays)
                     .arg(year)
                     .arg(sundays[year])
                     .arg(inYear)
                     .arg(inYear - sundays[year])});
    }
}

void WorktimeChecks::OfMissingDays(std::int32_t ident, QDate from, QDate to, const std::map<QDate, DayWork>& days,
                                   const Owed& owed, const std::vector<archive::ReadoutNote>& notes, QDate lastRow,
                                   std::vector<FlaggedDay>* flagged)
{
    QDate firstHeld;                  // the first day a readout holds
    const archive::ReadoutNote* last = nullptr; // the latest readout
    // firstHeld becomes the earliest first day of any readout, and `last` the readout with the
    // latest valid readAt.
    for (const archive::ReadoutNote& note : notes) {
        if (note.firstDay.isValid() && (!firstHeld.isValid() || note.firstDay < firstHeld))
            firstHeld = note.firstDay;
        if (note.readAt.isValid() && (!last || note.readAt > last->readAt))
            last = &note;
    }
    // A readout holds the days from its first day to the date it was read.
    const auto held = [&](QDate day) {
        return std::any_of(notes.begin(), notes.end(), [&](const archive::ReadoutNote& n) {
            return n.firstDay.isValid() && n.firstDay <= day && day <= n.readAt.date();
        });
    };
    // A full readout has lost the days after the date of its last entry, up to the date it was
    // read.
    const auto lost = [&](QDate day) {
        return std::any_of(notes.begin(), notes.end(), [&](const archive::ReadoutNote& n) {
            return n.full && n.lastEntry.isValid() && n.lastEntry.date() < day && day <= n.readAt.date();
        });
    };
    for (QDate day = from; day <= to; day = day.addDays(1)) {
        const std::int64_t target = owed(day);
        // Days that owe nothing are skipped, and so are days lost to a full memory, which
        // OfReadouts flags.
        if (target <= 0 || lost(day))
            continue;
        const auto found = days.find(day);
        // An entry with events or key seconds is a booking, so the day is not missing.
        if (found != days.end() && (found->second.events || !found->second.keySeconds.empty()))
            continue;
        const QString soll = Hours::Text(target);
        QString reason;
        // The day of the last read is not yet collected: what came after the read is missing.
        if (last ? day >= last->readAt.date() : !lastRow.isValid() || day > lastRow) {
            reason = QStringLiteral("Dieser Arbeitstag (Soll %1 Std.) ist noch nicht eingesammelt: %2; bis eine "
                                    "Auslesung seine Buchungen bringt, sinkt der Saldo um die Sollzeit.")
                         .arg(soll, last ? QStringLiteral("Die letzte Auslesung des Terminals war am %1 um %2 Uhr")
                                               .arg(dotted(last->readAt.date()),
                                                    last->readAt.toString(QStringLiteral("HH:mm")))
                                    : lastRow.isValid() ? QStringLiteral("Die letzte Buchung im Archiv ist vom %1")
                                                              .arg(dotted(lastRow))
                                                        : QStringLiteral("Das Archiv hat noch keine Buchung"));
        } else if (firstHeld.isValid() && day < firstHeld) {
            reason = QStringLiteral("An diesem Arbeitstag (Soll %1 Std.) gibt es keine Buchung: Er liegt vor dem "
                                    "ersten Tag der eingesammelten Auslesungen (%2); der Saldo sinkt um die Sollzeit.")
                         .arg(soll, dotted(firstHeld));
        } else if (notes.empty() || held(day)) {
            reason = QStringLiteral("An diesem Arbeitstag (Soll %1 Std.) gibt es keine Buchung, keinen Urlaub, keine "
                                    "Krankheit und keinen Feiertag: Der Saldo sinkt um die Sollzeit.")
                         .arg(soll);
        } else {
            continue; // between two readouts that do not hold it: a gap of the readouts
        }
        flagged->push_back({ident, day, reason});
    }
}

void WorktimeChecks::OfAbsences(std::int32_t ident, const std::map<QDate, DayWork>& days, const Marks& marks,
                                std::vector<FlaggedDay>* flagged)
{
    for (const auto& [date, day] : days)
        if (shown(day.workedSeconds) > 0 && (marks(ident, date) & Vacation))
            flagged->push_back({ident, date,
                                QStringLiteral("Urlaub an einem Tag mit %1 Std. Arbeitszeit: Gutgeschrieben wird nur, "
                                               "was an der Sollzeit fehlt.")
                                    .arg(Hours::Text(shown(day.workedSeconds)))});
}

void WorktimeChecks::OfReadouts(const std::vector<archive::ReadoutNote>& notes, const Workday& workday, QDate from,
                                QDate to, std::vector<FlaggedDay>* flagged)
{
    const archive::ReadoutNote* previous = nullptr;
    QDate reach; // the last day the readouts of the terminal so far cover
    QDate lost;  // the last day flagged for a full memory of the terminal so far
    for (const archive::ReadoutNote& note : notes) {
        // reach and lost restart at each change of ident, so each terminal's notes must come
        // together, in the order they were read.
        if (!previous || previous->ident != note.ident)
            reach = lost = QDate();
        if (note.full && note.readAt.isValid()) {
            // The log grows only at its end: a full memory recorded nothing after its last
            // entry. The same full terminal read twice loses each day once.
            const QDate read = note.readAt.date();
            // Starts at the date of the last entry, that day included, or at the read day when
            // there is no last entry.
            QDate day = note.lastEntry.isValid() ? note.lastEntry.date() : read;
            // Days already flagged for an earlier full read are skipped. Example: with lost on the
            // 10th, a full read whose last entry is on the 8th and that was read on the 12th flags
            // only the 11th and 12th.
            if (lost.isValid() && day <= lost)
                day = lost.addDays(1);
            const QString reason = FullMemoryText(note);
            // Each day up to and including the read day gets the same sentence, but only within
            // from..to.
            for (; day <= read; day = day.addDays(1))
                if (inside(day, from, to))
                    flagged->push_back({note.ident, day, reason});
            // lost only moves forward, so a read dated earlier than one already handled does not
            // pull it back.
            if (!lost.isValid() || read > lost)
                lost = read;
        }
        // The days strictly between the covered reach and this note's first day are a gap, flagged
        // only on days `workday` counts as workdays.
        if (reach.isValid() && note.firstDay.isValid()) {
            for (QDate day = reach.addDays(1); day < note.firstDay; day = day.addDays(1)) {
                if (inside(day, from, to) && workday(note.ident, day))
                    flagged->push_back(
                        {note.ident, day,
                         QStringLiteral("Lücke in den Auslesungen: Keine Auslesung enthält diesen Arbeitstag (die "
                                        "Auslesung vom %1 endet am %2, die vom %3 beginnt am %4).")
                             .arg(dotted(previous->readAt.date()), dotted(reach), dotted(note.readAt.date()),
                                  dotted(note.firstDay))});
            }
        }
        // reach only grows, so a note that covers less than earlier ones does not shorten it.
        if (note.lastDay.isValid() && (!reach.isValid() || note.lastDay > reach))
            reach = note.lastDay;
        previous = &note;
    }
}

QString WorktimeChecks::FullMemoryText(const archive::ReadoutNote& note)
{
    // A note with day records is described in those; otherwise it is described by its entries, and
    // the last entry's clock time is named too.
    const bool days = note.dayRecords > 0;
    QString text = QStringLiteral("Der Speicher des Terminals war bei der Auslesung vom %1 voll (%2): ")
                       .arg(dotted(note.readAt.date()), days ? QStringLiteral("%1 Tagessätze").arg(note.dayRecords)
                                                             : QStringLiteral("%1 Einträge").arg(note.entries));
    if (note.lastEntry.isValid())
        text += days ? QStringLiteral("Nach dem letzten Tagessatz vom %1 wurde nichts mehr aufgezeichnet; ")
                           .arg(dotted(note.lastEntry.date()))
                     : QStringLiteral("Nach dem letzten Eintrag vom %1 um %2 Uhr wurde nichts mehr aufgezeichnet; ")
                           .arg(dotted(note.lastEntry.date()), note.lastEntry.toString(QStringLiteral("HH:mm")));
    return text + QStringLiteral("was bis zur Auslesung gestempelt wurde, ist verloren.");
}

} // namespace worktime
