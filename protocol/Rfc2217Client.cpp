#include "protocol/Rfc2217Client.h"

#include <algorithm>

namespace hl {

using namespace telnet;
using namespace rfc2217;

namespace {
void append(std::vector<std::uint8_t>* out, const std::vector<std::uint8_t>& bytes)
{
    out->insert(out->end(), bytes.begin(), bytes.end());
}

// What a SET-CONTROL value speaks of: 0 outbound flow control, 1 BREAK, 2 DTR, 3 RTS,
// 4 inbound flow control.
int controlGroup(std::uint8_t value)
{
    if (value <= CONTROL_HARDWARE_FLOW)
        return 0;
    if (value <= CONTROL_BREAK_OFF)
        return 1;
    if (value <= CONTROL_DTR_OFF)
        return 2;
    if (value <= CONTROL_RTS_OFF)
        return 3;
    return 4;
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
        const bool judged = subcommand != PURGE_DATA && !(subcommand == SET_CONTROL && value[0] != CONTROL_NO_FLOW);
        awaited_.push_back({static_cast<std::uint8_t>(subcommand + kServerOffset), value, judged});
    }
}

bool Rfc2217Client::requiredLeft() const
{
    return std::any_of(awaited_.begin(), awaited_.end(), [](const Awaited& a) { return a.judged; });
}

void Rfc2217Client::confirmation(const std::vector<std::uint8_t>& payload)
{
    if (payload.empty() || state_ == State::Refused)
        return;
    // SET-CONTROL confirms flow control, DTR and RTS under one code: a reply is matched to
    // the request of its group, as its value tells.
    const auto it = std::find_if(awaited_.begin(), awaited_.end(), [&](const Awaited& a) {
        return a.subcommand == payload[0] &&
               (a.subcommand != SET_CONTROL + kServerOffset || payload.size() < 2 ||
                controlGroup(a.value[0]) == controlGroup(payload[1]));
    });
    if (it == awaited_.end())
        return; // a notification, or a confirmation nobody asked for
    if (it->judged && !std::equal(it->value.begin(), it->value.end(), payload.begin() + 1, payload.end())) {
        refused_.push_back(static_cast<std::uint8_t>(it->subcommand - kServerOffset));
        state_ = State::Refused;
        return;
    }
    awaited_.erase(it);
    if (state_ == State::Negotiating && !requiredLeft())
        state_ = State::Ready;
}

std::string Rfc2217Client::unconfirmed() const
{
    if (state_ == State::Ready)
        return {};
    // The option not agreed, or agreed and then withdrawn.
    if (!settingsSent_ || (state_ == State::Refused && refused_.empty()))
        return "die COM-Port-Steuerung (RFC 2217)";
    // In the order the settings were asked for.
    static const std::pair<std::uint8_t, const char*> names[] = {
        {SET_BAUDRATE, "9600 Baud"},   {SET_DATASIZE, "8 Datenbits"},          {SET_PARITY, "keine Parität"},
        {SET_STOPSIZE, "1 Stoppbit"}, {SET_CONTROL, "keine Flusssteuerung"},
    };
    std::string text;
    for (const auto& setting : names) {
        const std::uint8_t subcommand = setting.first;
        // Refused: the setting confirmed otherwise; still negotiating: those not confirmed yet.
        const bool open = state_ == State::Negotiating &&
                          std::any_of(awaited_.begin(), awaited_.end(), [&](const Awaited& a) {
                              return a.judged && a.subcommand == subcommand + kServerOffset;
                          });
        if (open || std::find(refused_.begin(), refused_.end(), subcommand) != refused_.end())
            text += (text.empty() ? "" : ", ") + std::string(setting.second);
    }
    return text;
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
    if (options_.localOn(OPT_COM_PORT) && !settingsSent_)
        sendSettings(out);
    else if (command.verb == DONT)
        state_ = State::Refused;
}

} // namespace hl
