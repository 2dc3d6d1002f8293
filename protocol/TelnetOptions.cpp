/*
 * Keeps, per option code, the state of this side (local_) and of the peer (remote_). offer and
 * request send WILL or DO and mark the option asked. take answers a peer's negotiation only when
 * it changes the option's state. The asked mark turns a reply to this side's own offer or request
 * into a silent agreement rather than an echo.
 */
#include "protocol/TelnetOptions.h"

namespace hl {

using namespace telnet;

namespace {
void append(std::vector<std::uint8_t>* out, std::uint8_t verb, std::uint8_t option)
{
    const std::vector<std::uint8_t> bytes = TelnetNegotiation(verb, option);
    out->insert(out->end(), bytes.begin(), bytes.end());
}
} // namespace

TelnetOptions::TelnetOptions(std::initializer_list<std::uint8_t> local, std::initializer_list<std::uint8_t> remote)
{
    // Indexing by an 8-bit code means any option fits the 256-entry arrays.
    for (std::uint8_t option : local)
        local_[option].allowed = true;
    for (std::uint8_t option : remote)
        remote_[option].allowed = true;
}

void TelnetOptions::offer(std::uint8_t option, std::vector<std::uint8_t>* out)
{
    local_[option].asked = true;
    append(out, WILL, option);
}

void TelnetOptions::request(std::uint8_t option, std::vector<std::uint8_t>* out)
{
    remote_[option].asked = true;
    append(out, DO, option);
}

void TelnetOptions::take(const TelnetCommand& command, std::vector<std::uint8_t>* out)
{
    const std::uint8_t verb = command.verb;
    if (verb != WILL && verb != WONT && verb != DO && verb != DONT)
        return;
    // WILL/WONT speak of the peer's side, DO/DONT of ours.
    const bool peerSide = verb == WILL || verb == WONT;
    Option& o = peerSide ? remote_[command.option] : local_[command.option];
    const bool enable = verb == WILL || verb == DO;
    const std::uint8_t yes = peerSide ? DO : WILL;
    const std::uint8_t no = peerSide ? DONT : WONT;
    // A disallowed option is declined only the first time it is asked for, so a peer that keeps
    // asking gets no further answers.
    if (enable && !o.allowed) {
        if (!o.asked)
            append(out, no, command.option);
        o.asked = true;
    } else if (enable && !o.on) {
        o.on = true;
        if (!o.asked)
            append(out, yes, command.option);
        o.asked = true;
    } else if (!enable && o.on) {
        o.on = false;
        append(out, no, command.option);
    }
}

} // namespace hl
