/*
 * Reads and writes a weekly plan's text. Parse splits the text at blanks and commas and matches
 * each part against the names of Weekdays::All. It reads the time with Hours::Parse and fills the
 * week's seconds, refusing a day named twice. Text joins runs of equal values back into ranges, in
 * a form Parse reads again.
 */
#include "worktime/WeekPlanText.h"

#include "worktime/Hours.h"
#include "worktime/Weekdays.h"

#include <QRegularExpression>
#include <QStringList>

#include <set>

namespace worktime {

bool WeekPlanText::Parse(const QString& text, Week* seconds, QString* error)
{
    // Built once, on the first call. Captures 1 and 2 are weekday names and capture 3 is the time
    // text.
    static const QRegularExpression part(
        QStringLiteral("^(%1)(?:-(%1))?=(.+)$").arg(Weekdays::All().join(QLatin1Char('|'))));
    // Zeroed first so that days the text does not name owe nothing. On an error the array keeps
    // the parts filled so far.
    seconds->fill(0);
    std::set<int> named;
    const QStringList parts = text.split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
    for (const QString& p : parts) {
        const QRegularExpressionMatch m = part.match(p);
        std::int64_t value = 0;
        // The accepted range is 0 to 86400 s inclusive, so "24:00" passes and a negative or longer
        // time is refused.
        if (!m.hasMatch() || !Hours::Parse(m.captured(3), &value) || value < 0 || value > 24 * 3600) {
            *error = QStringLiteral("\"%1\" ist keine Sollzeit; erwartet z.B. \"Mo-Do=8:00 Fr=6:00\" (Tage %2, Zeit "
                                    "H:MM bis 24:00)")
                         .arg(p, Weekdays::All().join(QLatin1Char(' ')));
            return false;
        }
        const int from = Weekdays::IndexOf(m.captured(1));
        const int to = m.captured(2).isEmpty() ? from : Weekdays::IndexOf(m.captured(2));
        // A range may wrap the week: "So-Do" is Sunday and Monday to Thursday, the week of a
        // night worker whose shift begins on the evening before.
        const int count = (to - from + 7) % 7 + 1;
        for (int step = 0; step < count; ++step) {
            const int d = (from + step) % 7;
            // A day already set by an earlier part, or by an earlier step of a wrapping range, is
            // refused.
            if (!named.insert(d).second) {
                *error = QStringLiteral("\"%1\": %2 ist schon genannt.").arg(p, Weekdays::Short(d));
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

QString WeekPlanText::Text(const Week& seconds)
{
    QStringList parts;
    for (std::size_t d = 0; d < seconds.size();) {
        std::size_t last = d;
        // Runs only go forward from Monday and never wrap. A plan read from "So-Do=8:00" therefore
        // comes back as "Mo-Do=8:00 So=8:00". Example: {8h, 8h, 8h, 8h, 6h, 0, 0} gives
        // "Mo-Do=8:00 Fr=6:00", with the zero run left out.
        while (last + 1 < seconds.size() && seconds[last + 1] == seconds[d])
            ++last;
        if (seconds[d] != 0)
            parts << Weekdays::Short(static_cast<int>(d)) +
                         (last > d ? QLatin1Char('-') + Weekdays::Short(static_cast<int>(last)) : QString()) +
                         QLatin1Char('=') + Hours::Text(seconds[d]);
        d = last + 1;
    }
    return parts.isEmpty() ? QStringLiteral("keine") : parts.join(QLatin1Char(' '));
}

} // namespace worktime
