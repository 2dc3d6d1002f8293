#pragma once
// Telnet option negotiation (RFC 854, 855) for one side of a connection: which options this
// side does (WILL) and which it lets the peer do (DO), each with its state. A negotiation is
// answered only when it changes an option's state, and an offer or request this side made
// itself is taken as agreed without an answer, so two sides that both ask never loop. Options
// outside the two sets are declined, once.
#include "protocol/TelnetDecoder.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace hl {

class TelnetOptions {
public:
    // `local`: options this side does when asked; `remote`: options it lets the peer do.
    TelnetOptions(std::initializer_list<std::uint8_t> local, std::initializer_list<std::uint8_t> remote);

    // Offers to do `option` (WILL) or asks the peer to (DO); appends the bytes to `out`.
    void offer(std::uint8_t option, std::vector<std::uint8_t>* out);
    void request(std::uint8_t option, std::vector<std::uint8_t>* out);
    // A negotiation of the peer (WILL, WONT, DO, DONT); the answer it needs goes to `out`.
    void take(const TelnetCommand& command, std::vector<std::uint8_t>* out);

    bool localOn(std::uint8_t option) const { return local_[option].on; }
    bool remoteOn(std::uint8_t option) const { return remote_[option].on; }

private:
    struct Option {
        bool allowed = false;
        bool asked = false; // this side has said WILL/DO, or declined once
        bool on = false;
    };
    std::array<Option, 256> local_{}, remote_{};
};

} // namespace hl
