#include "worktime/WorktimeChecks.h"

#include "worktime/Hours.h"
#include "worktime/MonthSheet.h"
#include "worktime/ShownFigures.h"

#include <QDateTime>

#include <algorithm>

namespace worktime {

namespace {

QString dotted(QDate day) { return day.toString(QStringLiteral("dd.MM.yyyy")); }

// A day's time as its Ist shows it: rounded once to the minute.
std::int64_t shown(std::int64_t seconds) { return ShownFigures::Minutes(seconds) * 60; }

bool inside(QDate day, QDate from, QDate to)
{
    return (!from.isValid() || day >= from) && (!to.isValid() || day <= to);
}

} // namespace

void WorktimeChecks::OfDays(std::int32_t ident, const std::map<QDate, DayWork>& days, std::vector<FlaggedDay>* flagged)
{
    for (const auto& [date, day] : days) {
        const auto flag = [&, date = date](const QString& reason) { flagged->push_back({ident, date, reason}); };
        if (day.openEnd)
            flag(QStringLiteral("Kein \"Aus\" nach der letzten Tätigkeit: Das Ende des Arbeitstags fehlt."));
        for (const QString& running : day.running)
            flag(QStringLiteral("Beim Auslesen lief noch %1; bis eine spätere Auslesung es beendet, zählt es 0:00 Std.")
                     .arg(running));
        for (const LongPeriod& period : day.longPeriods)
            flag(QStringLiteral("Arbeit ohne \"Aus\" vom %1 Uhr an über %2 Std. (mehr als 16 Std.): Wahrscheinlich "
                                "fehlt ein \"Aus\"; die Zeit zählt deshalb an Mitternacht geteilt zu den "
                                "Kalendertagen.")
                     .arg(QDateTime::fromSecsSinceEpoch(period.start).toString(QStringLiteral("dd.MM.yyyy HH:mm")),
                          Hours::Text(period.seconds)));
        if (shown(day.workedSeconds) > kMaxWork)
            flag(QStringLiteral("Mehr als 10 Stunden Arbeitszeit: %1 Std.").arg(Hours::Text(shown(day.workedSeconds))));
        const auto before = days.find(date.addDays(-1));
        if (!day.carriedOver && day.workStart && before != days.end() && before->second.workEnd) {
            const std::int64_t rest = *day.workStart - *before->second.workEnd;
            if (rest >= 0 && rest < kMinRest)
                flag(QStringLiteral("Ruhezeit von nur %1 Std. seit dem Arbeitsende am Vortag um %2 Uhr "
                                    "(mindestens 11 Std.).")
                         .arg(Hours::Text(rest), QDateTime::fromSecsSinceEpoch(*before->second.workEnd)
                                                     .toString(QStringLiteral("HH:mm"))));
        }
    }
}

void WorktimeChecks::OfMissingDays(std::int32_t ident, QDate from, QDate to, const std::map<QDate, DayWork>& days,
                                   const Owed& owed, const std::vector<archive::ReadoutNote>& notes, QDate lastRow,
                                   std::vector<FlaggedDay>* flagged)
{
    QDate firstHeld;                  // the first day a readout holds
    const archive::ReadoutNote* last = nullptr; // the latest readout
    for (const archive::ReadoutNote& note : notes) {
        if (note.firstDay.isValid() && (!firstHeld.isValid() || note.firstDay < firstHeld))
            firstHeld = note.firstDay;
        if (note.readAt.isValid() && (!last || note.readAt > last->readAt))
            last = &note;
    }
    const auto held = [&](QDate day) {
        return std::any_of(notes.begin(), notes.end(), [&](const archive::ReadoutNote& n) {
            return n.firstDay.isValid() && n.firstDay <= day && day <= n.readAt.date();
        });
    };
    const auto lost = [&](QDate day) {
        return std::any_of(notes.begin(), notes.end(), [&](const archive::ReadoutNote& n) {
            return n.full && n.lastEntry.isValid() && n.lastEntry.date() < day && day <= n.readAt.date();
        });
    };
    for (QDate day = from; day <= to; day = day.addDays(1)) {
        const std::int64_t target = owed(day);
        if (target <= 0 || lost(day))
            continue;
        const auto found = days.find(day);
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
        if (!previous || previous->ident != note.ident)
            reach = lost = QDate();
        if (note.full && note.readAt.isValid()) {
            // The log grows only at its end: a full memory recorded nothing after its last
            // entry. The same full terminal read twice loses each day once.
            const QDate read = note.readAt.date();
            QDate day = note.lastEntry.isValid() ? note.lastEntry.date() : read;
            if (lost.isValid() && day <= lost)
                day = lost.addDays(1);
            const QString reason = FullMemoryText(note);
            for (; day <= read; day = day.addDays(1))
                if (inside(day, from, to))
                    flagged->push_back({note.ident, day, reason});
            if (!lost.isValid() || read > lost)
                lost = read;
        }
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
        if (note.lastDay.isValid() && (!reach.isValid() || note.lastDay > reach))
            reach = note.lastDay;
        previous = &note;
    }
}

QString WorktimeChecks::FullMemoryText(const archive::ReadoutNote& note)
{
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
