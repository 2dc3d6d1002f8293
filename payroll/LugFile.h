#pragma once
// The month as DATEV "Lohn und Gehalt" imports movement data from an ASCII file: no header,
// one line per person and wage type, Windows-1252, CR LF, ";" between eleven fields:
//   Personalnummer; Kalendertag; Ausfallschlüssel; Lohnartennummer; Stundenanzahl;
//   Tagesanzahl; Wert; Abweichender Faktor; Abweichende Lohnveränderung;
//   Kostenstellennummer; Kostenträger
// A month's value has no calendar day and no absence key; hours go into Stundenanzahl,
// days into Tagesanzahl, the other field of the two stays empty, as do the amount fields.
#include "payroll/PayrollMonth.h"

#include <QByteArray>
#include <QString>

namespace payroll {

class LugFile {
public:
    static constexpr int kFields = 11;

    // The file's bytes; false with *error (German) when a text has no Windows-1252 byte.
    static bool Bytes(const PayrollMonth& month, QByteArray* bytes, QString* error);
};

} // namespace payroll
