#pragma once
// The weekdays' short German names as every sheet, plan and dialog writes them: "Mo" .. "So".
// A weekday is counted from 0 (Monday) to 6 (Sunday), as the seconds of a week plan are.
#include <QDate>
#include <QString>
#include <QStringList>

namespace worktime {

class Weekdays {
public:
    static constexpr int kCount = 7;

    // "Mo" .. "So" of the weekday 0..6; empty for any other number.
    static QString Short(int weekday);
    // The short name of `date`'s weekday; empty for an invalid date.
    static QString Of(QDate date);
    // The weekday (0..6) whose short name is `name`, exactly as Short writes it; -1 for any
    // other text.
    static int IndexOf(const QString& name);
    // "Mo", "Di", .. "So" in the order of the week.
    static const QStringList& All();
};

} // namespace worktime
