#pragma once
// The month as DATEV LODAS imports it ("Mandant > Daten übernehmen > ASCII-Import"): an
// INI-like text in Windows-1252 with CR LF line ends, in three sections:
//   [Allgemein]        Ziel=LODAS, the interface version, BeraterNr, MandantenNr, the date
//                      format (TT/MM/JJJJ), the field separator ";", the decimal comma, ...
//   [Satzbeschreibung] the record of the standard wage booking of the movement data
//                      (table u_lod_bwd_buchung_standard): record 10 with accounting period,
//                      personnel number, own wage type, processing key and value; record 11
//                      the same with the cost centre, described only when a line has one
//   [Bewegungsdaten]   one line per person and wage type with a value, each ending in ";".
// The processing key ("Bearbeitungsschlüssel") is 1 for every line: hours or days, as the
// wage type agreed with the adviser counts them.
#include "payroll/PayrollMonth.h"

#include <QByteArray>
#include <QString>

namespace payroll {

class LodasFile {
public:
    static constexpr int kRecord = 10;
    static constexpr int kRecordWithCostCentre = 11;
    static constexpr int kProcessingKey = 1;

    // The file's bytes; false with *error (German) when a text has no Windows-1252 byte.
    static bool Bytes(const PayrollMonth& month, QByteArray* bytes, QString* error);
};

} // namespace payroll
