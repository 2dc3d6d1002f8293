/*
 * Builds the LODAS ASCII import of a month as a list of lines and hands them to WindowsText, which
 * encodes them as Windows-1252 with CR LF. The general section and the record descriptions come
 * first. Record 11 is described only when some line has a cost centre. Each movement line then
 * picks record 10 or 11 by its own cost centre, so every record used is described.
 */
#include "payroll/LodasFile.h"

#include "payroll/WindowsText.h"

#include <algorithm>

namespace payroll {

namespace {

// The five fields both record descriptions share; record 11 adds kostenstelle after them, in the
// same order as the values in each movement line.
const QString kFields = QStringLiteral("abrechnung_zeitraum#bwd;pnr#bwd;la_eigene#bwd;bs_nr#bwd;bs_wert_butab#bwd");

} // namespace

bool LodasFile::Bytes(const PayrollMonth& month, QByteArray* bytes, QString* error)
{
    const bool costCentres = std::any_of(month.lines.begin(), month.lines.end(),
                                         [](const PayrollLine& line) { return !line.costCentre.isEmpty(); });
    QStringList lines{QStringLiteral("[Allgemein]"),
                      QStringLiteral("Ziel=LODAS"),
                      QStringLiteral("Version_SST=1.0"),
                      QStringLiteral("BeraterNr=") + month.adviser,
                      QStringLiteral("MandantenNr=") + month.client,
                      QStringLiteral("Datumsformat=TT/MM/JJJJ"),
                      QStringLiteral("Feldtrennzeichen=;"),
                      QStringLiteral("Zahlenkomma=,"),
                      QStringLiteral("Satztrennzeichen=W"),
                      QStringLiteral("Kommentarzeichen=*"),
                      QString(),
                      QStringLiteral("[Satzbeschreibung]"),
                      QStringLiteral("%1;u_lod_bwd_buchung_standard;%2;").arg(kRecord).arg(kFields)};
    if (costCentres)
        lines << QStringLiteral("%1;u_lod_bwd_buchung_standard;%2;kostenstelle#bwd;")
                     .arg(kRecordWithCostCentre)
                     .arg(kFields);
    lines << QString() << QStringLiteral("[Bewegungsdaten]");
    // The accounting period is the month's first day in the announced TT/MM/JJJJ form, e.g.
    // 01/03/2024 for March 2024.
    const QString period = month.month.toString(QStringLiteral("dd/MM/yyyy"));
    for (const PayrollLine& line : month.lines) {
        const bool withCentre = !line.costCentre.isEmpty();
        // Placeholders in order: record, period, personnel number, wage type, processing key,
        // value; the two-string arg fills %2 and %3 at once, e.g. "10;01/03/2024;42;100;1;8,02;".
        QString text = QStringLiteral("%1;%2;%3;%4;%5;%6;")
                           .arg(withCentre ? kRecordWithCostCentre : kRecord)
                           .arg(period, line.personnelNumber)
                           .arg(line.wageType)
                           .arg(kProcessingKey)
                           .arg(line.valueText());
        // The cost centre is the extra sixth value of record 11 and ends in ";" like every other
        // field.
        if (withCentre)
            text += line.costCentre + QLatin1Char(';');
        lines << text;
    }
    return WindowsText::Encode(lines, bytes, error);
}

} // namespace payroll
