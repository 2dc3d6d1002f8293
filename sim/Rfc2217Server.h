#pragma once
// The network serial server's side of the Telnet COM port control option (RFC 2217), as a
// state machine over bytes without I/O: it agrees to COM-PORT-OPTION, BINARY and
// SUPPRESS-GO-AHEAD, takes the PC's line settings and control requests, and confirms each
// with the value now in effect (a value of 0 asks for the current one). The simulated line
// keeps its pace whatever the PC sets; the settings are kept for the tests to read.
#include "link/Rfc2217Client.h"
#include "link/TelnetDecoder.h"
#include "link/TelnetOptions.h"

#include <cstdint>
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
        int purges = 0; // PURGE-DATA requests taken
        bool operator==(const LineSettings&) const = default;
    };

    // What the server sends as the connection opens.
    std::vector<std::uint8_t> start();
    // One command of the PC; the answers go to `out`.
    void take(const hl::TelnetCommand& command, std::vector<std::uint8_t>* out);
    const LineSettings& settings() const { return settings_; }

private:
    void comPort(const std::vector<std::uint8_t>& payload, std::vector<std::uint8_t>* out);

    hl::TelnetOptions options_{{hl::telnet::OPT_BINARY, hl::telnet::OPT_SUPPRESS_GO_AHEAD},
                               {hl::telnet::OPT_COM_PORT, hl::telnet::OPT_BINARY, hl::telnet::OPT_SUPPRESS_GO_AHEAD}};
    LineSettings settings_;
};

} // namespace hlsim
