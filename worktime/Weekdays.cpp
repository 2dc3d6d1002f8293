/*
 * Maps the weekday numbers 0..6 to the short names of All() and back; out-of-range input gives an
 * empty name or -1.
 */
#include "worktime/Weekdays.h"

namespace worktime {

const QStringList& Weekdays::All()
{
    static const QStringList names{QStringLiteral("Mo"), QStringLiteral("Di"), QStringLiteral("Mi"), QStringLiteral("Do"),
                                   QStringLiteral("Fr"), QStringLiteral("Sa"), QStringLiteral("So")};
    return names;
}

QString Weekdays::Short(int weekday) { return weekday >= 0 && weekday < kCount ? All()[weekday] : QString(); }

// dayOfWeek() counts 1 (Monday) to 7; subtracting 1 gives Short's index.
QString Weekdays::Of(QDate date) { return date.isValid() ? Short(date.dayOfWeek() - 1) : QString(); }

int Weekdays::IndexOf(const QString& name) { return static_cast<int>(All().indexOf(name)); }

} // namespace worktime
