#pragma once
// The Telnet layer of a network serial line (RFC 854, 855): data bytes travel with 0xFF
// doubled; IAC (0xFF) starts a command: option negotiation (WILL, WONT, DO, DONT with an
// option code) or a subnegotiation (IAC SB option payload IAC SE, 0xFF doubled in the
// payload). Pure byte functions, shared by the PC side and the simulator.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace hl {

namespace telnet {
inline constexpr std::uint8_t IAC = 0xFF;
inline constexpr std::uint8_t DONT = 0xFE;
inline constexpr std::uint8_t DO = 0xFD;
inline constexpr std::uint8_t WONT = 0xFC;
inline constexpr std::uint8_t WILL = 0xFB;
inline constexpr std::uint8_t SB = 0xFA;
inline constexpr std::uint8_t SE = 0xF0;
// Options.
inline constexpr std::uint8_t OPT_BINARY = 0;
inline constexpr std::uint8_t OPT_ECHO = 1;
inline constexpr std::uint8_t OPT_SUPPRESS_GO_AHEAD = 3;
inline constexpr std::uint8_t OPT_COM_PORT = 44;
} // namespace telnet

// One command received: a negotiation (verb WILL, WONT, DO or DONT) or a subnegotiation
// (verb SB, its payload unescaped).
struct TelnetCommand {
    std::uint8_t verb = 0;
    std::uint8_t option = 0;
    std::vector<std::uint8_t> payload;
    bool operator==(const TelnetCommand&) const = default;
};

// Splits a received byte stream into data and commands. Fed in pieces of any size: a
// command cut between two pieces is completed by the next. Commands other than negotiations
// and subnegotiations (NOP, GA, ...) are dropped. A subnegotiation keeps at most
// kMaxPayload bytes of its payload; the rest is dropped, so a peer cannot make it grow.
class TelnetDecoder {
public:
    static constexpr std::size_t kMaxPayload = 64;

    // Appends the data bytes of `bytes` to `data` and the commands completed to `commands`.
    void feed(const std::uint8_t* bytes, std::size_t count, std::vector<std::uint8_t>* data,
              std::vector<TelnetCommand>* commands);

private:
    enum class State { Data, Command, Option, Sub, SubIac };
    State state_ = State::Data;
    TelnetCommand pending_;
    bool subHasOption_ = false;
};

// `count` data bytes as they go on the connection: every 0xFF doubled.
std::vector<std::uint8_t> TelnetEscape(const std::uint8_t* bytes, std::size_t count);
// IAC verb option.
std::vector<std::uint8_t> TelnetNegotiation(std::uint8_t verb, std::uint8_t option);
// IAC SB option payload IAC SE, 0xFF in the payload doubled.
std::vector<std::uint8_t> TelnetSubnegotiation(std::uint8_t option, const std::vector<std::uint8_t>& payload);

} // namespace hl
