#include "payroll/PayrollLine.h"

namespace payroll {

QString PayrollLine::valueText() const
{
    const bool negative = value < 0;
    const std::int64_t magnitude = negative ? -value : value;
    // Hundredths: of a day exactly, of an hour from the seconds (36 seconds each).
    const std::int64_t hundredths = days() ? magnitude * 100 : (magnitude + 18) / 36;
    return QStringLiteral("%1%2,%3")
        .arg(negative && hundredths != 0 ? QStringLiteral("-") : QString())
        .arg(hundredths / 100)
        .arg(hundredths % 100, 2, 10, QLatin1Char('0'));
}

} // namespace payroll
