/*
 * Drives the RFC 2217 negotiation: start() gives the opening option requests, and take() passes
 * each server command through the option table. Once the server agrees to COM-PORT-OPTION, take()
 * sends the line settings one time. Each confirmation is then matched against the awaited list
 * until the list empties (Ready) or a judged value differs (Refused).
 */
#include "link/Rfc2217Client.h"

#include <algorithm>

namespace hl {

using namespace telnet;
using namespace rfc2217;

namespace {
void append(std::vector<std::uint8_t>* out, const std::vector<std::uint8_t>& bytes)
{
    out->insert(out->end(), bytes.begin(), bytes.end());
}
} // namespace

std::vector<std::uint8_t> Rfc2217Client::start()
{
    std::vector<std::uint8_t> out;
    for (std::uint8_t option : {OPT_COM_PORT, OPT_BINARY, OPT_SUPPRESS_GO_AHEAD})
        options_.offer(option, &out);
    for (std::uint8_t option : {OPT_BINARY, OPT_SUPPRESS_GO_AHEAD})
        options_.request(option, &out);
    return out;
}

void Rfc2217Client::sendSettings(std::vector<std::uint8_t>* out)
{
    settingsSent_ = true;
    const std::vector<std::uint8_t> baud{0x00, 0x00, 0x25, 0x80}; // 9600, network order
    const std::pair<std::uint8_t, std::vector<std::uint8_t>> requests[] = {
        {SET_BAUDRATE, baud},
        {SET_DATASIZE, {8}},
        {SET_PARITY, {PARITY_NONE}},
        {SET_STOPSIZE, {STOPSIZE_1}},
        {SET_CONTROL, {CONTROL_NO_FLOW}},
        {SET_CONTROL, {CONTROL_DTR_ON}}, // DTR first, then RTS
        {SET_CONTROL, {CONTROL_RTS_ON}},
        {PURGE_DATA, {PURGE_BOTH}}, // bytes left over from an earlier client are no answers
    };
    for (const auto& [subcommand, value] : requests) {
        std::vector<std::uint8_t> payload{subcommand};
        payload.insert(payload.end(), value.begin(), value.end());
        append(out, TelnetSubnegotiation(OPT_COM_PORT, payload));
        // Only the baud rate, data size, parity, stop size and the no-flow SET_CONTROL are judged.
        // For example, the DTR request {5, 8} is awaited as subcommand 105, but whatever value it
        // confirms is accepted.
        const bool judged = subcommand != PURGE_DATA && !(subcommand == SET_CONTROL && value[0] != CONTROL_NO_FLOW);
        awaited_.push_back({static_cast<std::uint8_t>(subcommand + kServerOffset), value, judged});
    }
}

void Rfc2217Client::confirmation(const std::vector<std::uint8_t>& payload)
{
    if (payload.empty() || state_ != State::Negotiating)
        return;
    const auto it = std::find_if(awaited_.begin(), awaited_.end(),
                                 [&](const Awaited& a) { return a.subcommand == payload[0]; });
    if (it == awaited_.end())
        return; // a notification, or a confirmation nobody asked for
    // The four-iterator std::equal also fails on a length mismatch: if {8} is expected, a
    // confirmed payload {102, 7} refuses, and so does a bare {102}.
    if (it->judged && !std::equal(it->value.begin(), it->value.end(), payload.begin() + 1, payload.end())) {
        state_ = State::Refused;
        return;
    }
    awaited_.erase(it);
    if (awaited_.empty())
        state_ = State::Ready;
}

void Rfc2217Client::take(const TelnetCommand& command, std::vector<std::uint8_t>* out)
{
    if (command.verb == SB) {
        if (command.option == OPT_COM_PORT)
            confirmation(command.payload);
        return;
    }
    options_.take(command, out);
    if (command.option != OPT_COM_PORT || state_ != State::Negotiating)
        return;
    // The settings go out only the first time the option is found on locally. Otherwise, a DONT
    // for the option while still negotiating refuses the session.
    if (options_.localOn(OPT_COM_PORT) && !settingsSent_)
        sendSettings(out);
    else if (command.verb == DONT)
        state_ = State::Refused;
}

} // namespace hl
