#pragma once
// The files a month goes to payroll in: the ASCII import of DATEV LODAS, the ASCII import of
// DATEV "Lohn und Gehalt", or CSV for any other payroll program.
#include <QString>

#include <optional>

namespace payroll {

enum class PayrollFormat { Lodas, Lug, Csv };

// "lodas", "lug", "csv"; none for any other word.
std::optional<PayrollFormat> PayrollFormatFromWord(const QString& word);
QString PayrollFormatWord(PayrollFormat format);

} // namespace payroll
