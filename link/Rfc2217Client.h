#pragma once
// The PC's side of the Telnet COM port control option (RFC 2217) as a state machine over
// bytes, without I/O: which requests open the session, how each command of the server is
// answered, and when the line is set up. The line is set up once the server has agreed to
// the option and confirmed 9600 baud, 8 data bits, no parity, one stop bit and no flow
// control; its replies to raising DTR and RTS and to the purge of its buffers are awaited
// but not judged (a port without modem lines, like a pseudo-terminal, cannot raise them).
//
// Options: the PC offers COM-PORT-OPTION, BINARY and SUPPRESS-GO-AHEAD and asks the server
// for BINARY and SUPPRESS-GO-AHEAD; it agrees to the server's ECHO; every other option is
// declined (TelnetOptions).
#include "link/TelnetDecoder.h"
#include "link/TelnetOptions.h"

#include <cstdint>
#include <vector>

namespace hl {

namespace rfc2217 {
// Subcommands of the PC; the server answers each with its code + 100.
inline constexpr std::uint8_t SET_BAUDRATE = 1;
inline constexpr std::uint8_t SET_DATASIZE = 2;
inline constexpr std::uint8_t SET_PARITY = 3;
inline constexpr std::uint8_t SET_STOPSIZE = 4;
inline constexpr std::uint8_t SET_CONTROL = 5;
inline constexpr std::uint8_t PURGE_DATA = 12;
inline constexpr std::uint8_t kServerOffset = 100;
// Values.
inline constexpr std::uint8_t PARITY_NONE = 1;
inline constexpr std::uint8_t STOPSIZE_1 = 1;
inline constexpr std::uint8_t CONTROL_NO_FLOW = 1;
inline constexpr std::uint8_t CONTROL_DTR_ON = 8;
inline constexpr std::uint8_t CONTROL_RTS_ON = 11;
inline constexpr std::uint8_t PURGE_BOTH = 3;
} // namespace rfc2217

class Rfc2217Client {
public:
    enum class State {
        Negotiating,
        Ready,   // the line is set up as asked
        Refused, // the server declined the option or confirmed other line settings
    };

    // The requests that open the session.
    std::vector<std::uint8_t> start();
    // One command of the server; the answers it needs are appended to `out`.
    void take(const TelnetCommand& command, std::vector<std::uint8_t>* out);
    State state() const { return state_; }

private:
    // A request whose confirmation is awaited: the server's subcommand and, when judged,
    // the value it must confirm.
    struct Awaited {
        std::uint8_t subcommand;
        std::vector<std::uint8_t> value;
        bool judged;
    };
    void sendSettings(std::vector<std::uint8_t>* out);
    void confirmation(const std::vector<std::uint8_t>& payload);

    State state_ = State::Negotiating;
    TelnetOptions options_{{telnet::OPT_COM_PORT, telnet::OPT_BINARY, telnet::OPT_SUPPRESS_GO_AHEAD},
                           {telnet::OPT_BINARY, telnet::OPT_SUPPRESS_GO_AHEAD, telnet::OPT_ECHO}};
    bool settingsSent_ = false;
    std::vector<Awaited> awaited_;
};

} // namespace hl
