#pragma once
// The month for any other payroll program: UTF-8 with a byte order mark, ";" between fields,
// CR LF, a header line, then one line per person, wage type and month:
//   Personalnummer;Ident-Nummer;Name;Monat;Lohnart;Bezeichnung;Wert;Einheit;Kostenstelle
// Monat as MM.JJJJ, Wert with two decimals and a decimal comma, Einheit "Stunden" or "Tage".
#include "payroll/PayrollMonth.h"

#include <QByteArray>
#include <QString>

namespace payroll {

class PayrollCsv {
public:
    static bool Bytes(const PayrollMonth& month, QByteArray* bytes, QString* error);
};

} // namespace payroll
