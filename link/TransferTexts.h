#pragma once
// The German texts with which both programs tell the user how a transaction failed.
#include <QString>

#include <chrono>

namespace hl {

// "Schnittstellenfehler" (TR_LINE_ERROR), "Schnittstelle kann nicht geöffnet werden"
// (TR_PORT_ERROR), "Fehler Checksumme" (TR_CHECK_ERROR); empty for every other code.
QString TransferFailureText(int code);

// The warning about a line whose echoes come back late (TransactionContext::slowEcho), with
// the measured round trip and what to do. Short enough for a status bar.
QString SlowEchoText(std::chrono::steady_clock::duration echo);
// How to set a USB-serial adapter's latency timer, for where there is room for it.
QString SlowEchoHowTo();

} // namespace hl
