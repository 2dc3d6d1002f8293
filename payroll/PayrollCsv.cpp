/*
 * Writes the month as a UTF-8 table with a byte order mark, ";" between fields and CR LF after
 * every line, the last one included. It has no failing path: the error parameter is unnamed and
 * never set.
 */
#include "payroll/PayrollCsv.h"

#include "reports/TableCsv.h"

#include <QStringList>

namespace payroll {

bool PayrollCsv::Bytes(const PayrollMonth& month, QByteArray* bytes, QString*)
{
    QStringList lines{
        QStringLiteral("Personalnummer;Ident-Nummer;Name;Monat;Lohnart;Bezeichnung;Wert;Einheit;Kostenstelle")};
    const QString monthText = month.month.toString(QStringLiteral("MM.yyyy"));
    // Only the free texts go through TableCsv::Field; ident, month, wage type (0 when none is
    // agreed) and the value "8,02" come from numbers or fixed formats and are written as they are.
    for (const PayrollLine& line : month.lines)
        lines << QStringList{reports::TableCsv::Field(line.personnelNumber),
                             QString::number(line.ident),
                             reports::TableCsv::Field(line.name),
                             monthText,
                             QString::number(line.wageType),
                             reports::TableCsv::Field(worktime::PayrollBuckets::Name(line.bucket)),
                             line.valueText(),
                             line.days() ? QStringLiteral("Tage") : QStringLiteral("Stunden"),
                             reports::TableCsv::Field(line.costCentre)}
                     .join(QLatin1Char(';'));
    *bytes = reports::TableCsv::ByteOrderMark() + (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
    return true;
}

} // namespace payroll
