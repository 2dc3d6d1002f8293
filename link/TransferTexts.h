#pragma once
// The German texts with which both programs tell the user how a transaction failed.
#include <QString>

namespace hl {

// "Schnittstellenfehler" (TR_LINE_ERROR), "Schnittstelle kann nicht geöffnet werden"
// (TR_PORT_ERROR), "Fehler Checksumme" (TR_CHECK_ERROR); empty for every other code.
QString TransferFailureText(int code);

} // namespace hl
