/*
 * Writes one headerless line per payroll line, with eleven fields joined by ";", and encodes them
 * as Windows-1252 with CR LF. The value goes into the hours field or the days field, depending on
 * whether the bucket counts days. An empty cost centre leaves its field empty, as are the fields
 * this export never fills.
 */
#include "payroll/LugFile.h"

#include "payroll/WindowsText.h"

namespace payroll {

bool LugFile::Bytes(const PayrollMonth& month, QByteArray* bytes, QString* error)
{
    QStringList lines;
    for (const PayrollLine& line : month.lines) {
        const QString value = line.valueText();
        const QStringList fields{line.personnelNumber,
                                 QString(), // Kalendertag: a month's value
                                 QString(), // Ausfallschlüssel
                                 QString::number(line.wageType),
                                 line.days() ? QString() : value,
                                 line.days() ? value : QString(),
                                 QString(), // Wert
                                 QString(), // Abweichender Faktor
                                 QString(), // Abweichende Lohnveränderung
                                 line.costCentre,
                                 QString()}; // Kostenträger
        lines << fields.join(QLatin1Char(';'));
    }
    return WindowsText::Encode(lines, bytes, error);
}

} // namespace payroll
