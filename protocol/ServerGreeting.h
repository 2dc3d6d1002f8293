#pragma once
// What a network serial server sends before the PC has said anything. The terminal never
// speaks first, so such bytes are the server's own: Telnet negotiations from a server that
// speaks Telnet (a tcp:// device pointed at an RFC 2217 port), or a message with which it
// closes the connection (ser2net: "Device open failure: ...", a second client turned away).
#include <cstddef>
#include <cstdint>
#include <string>

namespace hl {

// Whether a connection's first bytes are a Telnet negotiation: IAC followed by WILL, WONT,
// DO, DONT or SB. False for fewer than two bytes.
bool GreetsWithTelnet(const std::uint8_t* bytes, std::size_t count);

// The longest server message shown, in bytes.
inline constexpr std::size_t kMaxServerText = 200;

// A server's message as it may be shown to the user: printable ASCII kept, every run of
// other bytes (line ends, control bytes, Telnet commands, bytes of 0x80 and above) one
// blank, no blank at either end, at most kMaxServerText bytes. Empty when nothing printable
// is left.
std::string ServerText(const std::uint8_t* bytes, std::size_t count);

} // namespace hl
