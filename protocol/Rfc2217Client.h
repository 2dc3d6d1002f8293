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
#include "protocol/TelnetDecoder.h"
#include "protocol/TelnetOptions.h"

#include <cstdint>
#include <string>
#include <vector>

namespace hl {

namespace rfc2217 {
// Subcommands of the PC; the server answers each with its code + 100.
inline constexpr std::uint8_t SIGNATURE = 0;
inline constexpr std::uint8_t SET_BAUDRATE = 1;
inline constexpr std::uint8_t SET_DATASIZE = 2;
inline constexpr std::uint8_t SET_PARITY = 3;
inline constexpr std::uint8_t SET_STOPSIZE = 4;
inline constexpr std::uint8_t SET_CONTROL = 5;
inline constexpr std::uint8_t NOTIFY_LINESTATE = 6;
inline constexpr std::uint8_t NOTIFY_MODEMSTATE = 7;
inline constexpr std::uint8_t FLOWCONTROL_SUSPEND = 8;
inline constexpr std::uint8_t FLOWCONTROL_RESUME = 9;
inline constexpr std::uint8_t SET_LINESTATE_MASK = 10;
inline constexpr std::uint8_t SET_MODEMSTATE_MASK = 11;
inline constexpr std::uint8_t PURGE_DATA = 12;
inline constexpr std::uint8_t kServerOffset = 100;
// Values.
inline constexpr std::uint8_t PARITY_NONE = 1;
inline constexpr std::uint8_t STOPSIZE_1 = 1;
inline constexpr std::uint8_t CONTROL_FLOW_QUERY = 0;
inline constexpr std::uint8_t CONTROL_NO_FLOW = 1;
inline constexpr std::uint8_t CONTROL_HARDWARE_FLOW = 3;
inline constexpr std::uint8_t CONTROL_BREAK_QUERY = 4;
inline constexpr std::uint8_t CONTROL_BREAK_ON = 5;
inline constexpr std::uint8_t CONTROL_BREAK_OFF = 6;
inline constexpr std::uint8_t CONTROL_DTR_QUERY = 7;
inline constexpr std::uint8_t CONTROL_DTR_ON = 8;
inline constexpr std::uint8_t CONTROL_DTR_OFF = 9;
inline constexpr std::uint8_t CONTROL_RTS_QUERY = 10;
inline constexpr std::uint8_t CONTROL_RTS_ON = 11;
inline constexpr std::uint8_t CONTROL_RTS_OFF = 12;
inline constexpr std::uint8_t PURGE_BOTH = 3;
} // namespace rfc2217

class Rfc2217Client {
public:
    enum class State {
        Negotiating,
        Ready,   // the settings the terminal needs are confirmed
        Refused, // the server declined the option or confirmed other line settings
    };

    // The requests that open the session.
    std::vector<std::uint8_t> start();
    // One command of the server; the answers it needs are appended to `out`.
    void take(const TelnetCommand& command, std::vector<std::uint8_t>* out);
    State state() const { return state_; }
    // Whether every request has been answered, the unjudged ones (DTR, RTS, purge) too.
    bool settled() const { return settingsSent_ && awaited_.empty(); }
    // What the server has not confirmed as the terminal needs it, for the user, in German:
    // "die COM-Port-Steuerung (RFC 2217)" while the option is not agreed, else the settings
    // still unconfirmed or confirmed otherwise ("8 Datenbits, keine Parität"). Empty when Ready.
    std::string unconfirmed() const;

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
    bool requiredLeft() const;

    State state_ = State::Negotiating;
    TelnetOptions options_{{telnet::OPT_COM_PORT, telnet::OPT_BINARY, telnet::OPT_SUPPRESS_GO_AHEAD},
                           {telnet::OPT_BINARY, telnet::OPT_SUPPRESS_GO_AHEAD, telnet::OPT_ECHO}};
    bool settingsSent_ = false;
    std::vector<Awaited> awaited_;
    std::vector<std::uint8_t> refused_; // judged subcommands confirmed with another value
};

} // namespace hl
