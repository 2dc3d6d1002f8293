#include "worktime/Hours.h"

#include <QRegularExpression>

namespace worktime {

QString Hours::Text(std::int64_t seconds)
{
    const bool negative = seconds < 0;
    const std::int64_t minutes = ((negative ? -seconds : seconds) + 30) / 60;
    const QString text = QStringLiteral("%1:%2").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
    return negative && minutes != 0 ? QLatin1Char('-') + text : text;
}

bool Hours::Parse(const QString& text, std::int64_t* seconds)
{
    static const QRegularExpression form(QStringLiteral("^([+-]?)(\\d{1,5})(?::([0-5]\\d))?$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch())
        return false;
    const std::int64_t value = m.captured(2).toLongLong() * 3600 + m.captured(3).toLongLong() * 60;
    *seconds = m.captured(1) == QLatin1String("-") ? -value : value;
    return true;
}

} // namespace worktime
