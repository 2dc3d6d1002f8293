#pragma once
// The network serial server's side of the Telnet COM port control option (RFC 2217), as a
// state machine over bytes without I/O, as strict as a real server: it agrees to
// COM-PORT-OPTION, BINARY and SUPPRESS-GO-AHEAD; answers SIGNATURE with its own and the two
// state masks with the mask taken; takes the PC's line settings and control requests and
// confirms each with the value now in effect (a value of 0, or a SET-CONTROL query, asks for
// the current one; an invalid data size, parity or stop size is refused by confirming the
// value that stays in effect); and tells changes of the modem lines (NOTIFY-MODEMSTATE, the
// lines of a null-modem cable: DSR and CD follow DTR, CTS follows RTS). Without modem
// replies it leaves every DTR and RTS request unanswered and notifies nothing, as ser2net
// does on a device without modem lines.
//
// The settings matter: only a line at 9600 8N1 without flow control carries the terminal's
// bytes (carriesTerminal); the transport drops the bytes of any other as garbage.
#include "protocol/Rfc2217Client.h"
#include "protocol/TelnetDecoder.h"
#include "protocol/TelnetOptions.h"

#include <cstdint>
#include <string>
#include <vector>

namespace hlsim {

class Rfc2217Server {
public:
    // The line as the PC has set it, starting from a port's state after it is opened.
    struct LineSettings {
        std::uint32_t baud = 9600;
        std::uint8_t dataSize = 8;
        std::uint8_t parity = hl::rfc2217::PARITY_NONE;
        std::uint8_t stopSize = hl::rfc2217::STOPSIZE_1;
        std::uint8_t flowControl = hl::rfc2217::CONTROL_NO_FLOW;
        bool dtr = false;
        bool rts = false;
        bool breakOn = false;
        int purges = 0; // PURGE-DATA requests taken
        bool operator==(const LineSettings&) const = default;
    };
    // The server's signature, the answer to an empty SIGNATURE request.
    static constexpr const char* kSignature = "hlsim";

    // `modemReplies` false: DTR and RTS requests are never answered (no modem lines).
    explicit Rfc2217Server(bool modemReplies = true) : modemReplies_(modemReplies) {}

    // What the server sends as the connection opens.
    std::vector<std::uint8_t> start();
    // One command of the PC; the answers go to `out`.
    void take(const hl::TelnetCommand& command, std::vector<std::uint8_t>* out);
    const LineSettings& settings() const { return settings_; }
    // Whether the line as set carries the terminal's bytes: 9600 baud, 8 data bits, no
    // parity, one stop bit, no flow control.
    bool carriesTerminal() const;

private:
    void comPort(const std::vector<std::uint8_t>& payload, std::vector<std::uint8_t>* out);
    // The answer to SET-CONTROL `value`, empty when there is none.
    std::vector<std::uint8_t> control(std::uint8_t value);
    // The modem lines as DTR and RTS make them (CD, DSR, CTS).
    std::uint8_t modemState() const;

    hl::TelnetOptions options_{{hl::telnet::OPT_BINARY, hl::telnet::OPT_SUPPRESS_GO_AHEAD},
                               {hl::telnet::OPT_COM_PORT, hl::telnet::OPT_BINARY, hl::telnet::OPT_SUPPRESS_GO_AHEAD}};
    LineSettings settings_;
    bool modemReplies_;
    std::uint8_t lineStateMask_ = 0;
    std::uint8_t modemStateMask_ = 0xFF;
    std::uint8_t inboundFlow_ = 14; // no inbound flow control
    std::string clientSignature_;
};

} // namespace hlsim
