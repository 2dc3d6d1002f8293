#pragma once
// The German texts with which both programs tell the user how a transaction failed.
#include "link/OpenError.h"

#include <QString>

#include <chrono>
#include <string>

namespace hl {

// "Schnittstellenfehler" (TR_LINE_ERROR), "Schnittstelle kann nicht geöffnet werden"
// (TR_PORT_ERROR), "Fehler Checksumme" (TR_CHECK_ERROR); empty for every other code.
QString TransferFailureText(int code);

// Why a port could not be opened (TransactionContext::openError), for the user who has to
// fix it; empty for OpenError::None. `device`: the port that was opened, whose group a
// missing permission names and whose server a Telnet greeting names; `detail`: the
// reason's own words (TransactionContext::openDetail): a server's message, the settings a
// server did not confirm.
QString OpenErrorText(OpenError error, const std::string& device = {}, const std::string& detail = {});
// The system's word for a failed line call (errno), with its symbolic name for a field
// report: "Meldung des Systems: Eingabe-/Ausgabefehler (EIO)"; empty for 0.
QString SystemErrorText(int systemError);
// The programs' box for TR_LINE_ERROR: "Schnittstellenfehler", and below it the system's
// word where there is one.
QString LineFailureText(int systemError);

// The programs' box for TR_PORT_ERROR: "Schnittstelle kann nicht geöffnet werden", and
// below it why, where the reason is known.
QString PortFailureText(OpenError error, const std::string& device = {}, const std::string& detail = {});

// What the programs' box for a line or port failure adds below it: the port and its device,
// and what to look at next (the terminal switched on, the cable, another port in "COM
// einstellen"). `comNumber` 1..4.
QString PortAdviceText(int comNumber, const std::string& device);

// What a failed setup write adds when it had begun to write (TransactionContext::
// setupIncomplete): the terminal now holds an incomplete setup, which must be written again.
QString IncompleteSetupText();

// The warning about a line whose echoes come back late (TransactionContext::slowEcho), with
// the measured round trip and what to do. Short enough for a status bar. `network`: the
// device is a network serial server (DeviceAddress::network), where the round trip is the
// network's and the server's, not a USB-serial adapter's.
QString SlowEchoText(std::chrono::steady_clock::duration echo, bool network = false);
// What to do about it in detail (an adapter's latency timer; a network path and the
// server's byte gathering), for where there is room for it.
QString SlowEchoHowTo(bool network = false);

// The warning about a network device's answers that come late while echoes are quick
// (TransactionContext::slowAnswer), with their typical delay: a server that holds short
// answers back (Nagle's algorithm). Short enough for a status bar; and what to do about it
// (ser2net: tcp(nodelay)).
QString SlowAnswerText(std::chrono::steady_clock::duration delay);
QString SlowAnswerHowTo();

} // namespace hl
