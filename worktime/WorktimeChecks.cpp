#include "worktime/WorktimeChecks.h"

#include "worktime/Hours.h"

#include <QDateTime>

namespace worktime {

namespace {

QString dotted(QDate day) { return day.toString(QStringLiteral("dd.MM.yyyy")); }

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
        if (day.workedSeconds > kMaxWork)
            flag(QStringLiteral("Mehr als 10 Stunden Arbeitszeit: %1 Std.").arg(Hours::Text(day.workedSeconds)));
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
