/*
 * Maps the three formats to their words and back. FromWord compares against PayrollFormatWord for
 * each format, so the two always agree. The match is exact and case-sensitive, so "LODAS" gives
 * none.
 */
#include "payroll/PayrollFormat.h"

namespace payroll {

std::optional<PayrollFormat> PayrollFormatFromWord(const QString& word)
{
    for (const PayrollFormat format : {PayrollFormat::Lodas, PayrollFormat::Lug, PayrollFormat::Csv})
        if (word == PayrollFormatWord(format))
            return format;
    return std::nullopt;
}

QString PayrollFormatWord(PayrollFormat format)
{
    switch (format) {
    case PayrollFormat::Lodas: return QStringLiteral("lodas");
    case PayrollFormat::Lug: return QStringLiteral("lug");
    case PayrollFormat::Csv: return QStringLiteral("csv");
    }
    return {};
}

} // namespace payroll
