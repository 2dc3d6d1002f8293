#include "payroll/PayrollLine.h"

namespace payroll {

QString PayrollLine::valueText() const
{
    // What the timesheet and the bucket tables show: the month's minutes (or days).
    const std::int64_t shown = worktime::PayrollBuckets::Shown(bucket, value);
    const bool negative = shown < 0;
    const std::int64_t magnitude = negative ? -shown : shown;
    // Hundredths: of a day exactly, of an hour from the minutes, half away from zero.
    const std::int64_t hundredths = days() ? magnitude * 100 : (magnitude * 100 + 30) / 60;
    return QStringLiteral("%1%2,%3")
        .arg(negative && hundredths != 0 ? QStringLiteral("-") : QString())
        .arg(hundredths / 100)
        .arg(hundredths % 100, 2, 10, QLatin1Char('0'));
}

} // namespace payroll
