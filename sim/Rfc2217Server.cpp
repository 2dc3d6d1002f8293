/*
 * Implements the server side of the RFC 2217 COM port option, working on byte vectors. start()
 * queues the server's opening offers. take() passes plain option negotiation to TelnetOptions and
 * sends COM-PORT subnegotiations to comPort() only once the PC has enabled that option on its
 * side. comPort() updates settings_ and appends each confirmation as a subnegotiation carrying the
 * server's subcommand code. It then compares the modem lines before and after the request to
 * decide on NOTIFY-MODEMSTATE.
 */
#include "sim/Rfc2217Server.h"

namespace hlsim {

using namespace hl::telnet;
using namespace hl::rfc2217;

namespace {
// Modem state bits (NOTIFY-MODEMSTATE): the lines and their deltas.
constexpr std::uint8_t kCd = 0x80, kDsr = 0x20, kCts = 0x10;
constexpr std::uint8_t kDeltaCd = 0x08, kDeltaDsr = 0x02, kDeltaCts = 0x01;

void append(std::vector<std::uint8_t>* out, std::uint8_t subcommand, const std::vector<std::uint8_t>& value)
{
    // A server reply carries the subcommand plus kServerOffset, the server's codes in RFC 2217.
    std::vector<std::uint8_t> payload{static_cast<std::uint8_t>(subcommand + kServerOffset)};
    payload.insert(payload.end(), value.begin(), value.end());
    const std::vector<std::uint8_t> bytes = hl::TelnetSubnegotiation(OPT_COM_PORT, payload);
    out->insert(out->end(), bytes.begin(), bytes.end());
}
} // namespace

std::vector<std::uint8_t> Rfc2217Server::start()
{
    std::vector<std::uint8_t> out;
    // BINARY and SUPPRESS-GO-AHEAD are each offered for this side and requested of the PC's side.
    for (std::uint8_t option : {OPT_BINARY, OPT_SUPPRESS_GO_AHEAD}) {
        options_.offer(option, &out);
        options_.request(option, &out);
    }
    return out;
}

void Rfc2217Server::take(const hl::TelnetCommand& command, std::vector<std::uint8_t>* out)
{
    // Subnegotiations of other options, empty ones, and COM-PORT ones sent before the option is
    // agreed are dropped without an answer.
    if (command.verb != SB)
        options_.take(command, out);
    else if (command.option == OPT_COM_PORT && !command.payload.empty() && options_.remoteOn(OPT_COM_PORT))
        comPort(command.payload, out);
}

bool Rfc2217Server::carriesTerminal() const
{
    return settings_.baud == 9600 && settings_.dataSize == 8 && settings_.parity == PARITY_NONE &&
           settings_.stopSize == STOPSIZE_1 && settings_.flowControl == CONTROL_NO_FLOW;
}

std::uint8_t Rfc2217Server::modemState() const
{
    // DTR on gives CD and DSR (0xA0), and RTS on gives CTS (0x10).
    return static_cast<std::uint8_t>((settings_.dtr ? kCd | kDsr : 0) | (settings_.rts ? kCts : 0));
}

std::vector<std::uint8_t> Rfc2217Server::control(std::uint8_t v)
{
    // Flow control, break and the values 13 to 19 are answered whether or not modem replies are
    // on; the DTR and RTS values reach the checks below.
    switch (v) {
    case CONTROL_FLOW_QUERY: return {settings_.flowControl};
    case 1:
    case 2:
    case CONTROL_HARDWARE_FLOW: settings_.flowControl = v; return {v};
    case CONTROL_BREAK_QUERY: return {settings_.breakOn ? CONTROL_BREAK_ON : CONTROL_BREAK_OFF};
    case CONTROL_BREAK_ON:
    case CONTROL_BREAK_OFF: settings_.breakOn = v == CONTROL_BREAK_ON; return {v};
    // 13 asks for inboundFlow_; 14 to 19 set it and are echoed.
    case 13: return {inboundFlow_};
    case 14:
    case 15:
    case 16:
    case 17:
    case 18:
    case 19: inboundFlow_ = v; return {v};
    default: break;
    }
    if (!modemReplies_) {
        // No modem lines: DTR and RTS are set (the device tries) but never confirmed.
        if (v == CONTROL_DTR_ON || v == CONTROL_DTR_OFF)
            settings_.dtr = v == CONTROL_DTR_ON;
        if (v == CONTROL_RTS_ON || v == CONTROL_RTS_OFF)
            settings_.rts = v == CONTROL_RTS_ON;
        return {};
    }
    // DTR and RTS queries report the stored state, and sets are echoed.
    switch (v) {
    case CONTROL_DTR_QUERY: return {settings_.dtr ? CONTROL_DTR_ON : CONTROL_DTR_OFF};
    case CONTROL_DTR_ON:
    case CONTROL_DTR_OFF: settings_.dtr = v == CONTROL_DTR_ON; return {v};
    case CONTROL_RTS_QUERY: return {settings_.rts ? CONTROL_RTS_ON : CONTROL_RTS_OFF};
    case CONTROL_RTS_ON:
    case CONTROL_RTS_OFF: settings_.rts = v == CONTROL_RTS_ON; return {v};
    default: return {}; // no such value: no answer
    }
}

void Rfc2217Server::comPort(const std::vector<std::uint8_t>& payload, std::vector<std::uint8_t>* out)
{
    // The payload is not empty here, because take() checks it.
    const std::uint8_t subcommand = payload[0];
    const std::vector<std::uint8_t> value(payload.begin() + 1, payload.end());
    // Sets `field` from a one-byte value within [low, high] (0 asks; anything else leaves
    // the field as it is) and confirms what is in effect.
    auto oneByte = [&](std::uint8_t& field, std::uint8_t low, std::uint8_t high) {
        if (value.size() != 1)
            return;
        // Every low bound is above 0, so 0 is a query. A data size of 9 leaves 8 in effect and
        // confirms 8. A value of any other length gets no answer.
        if (value[0] >= low && value[0] <= high)
            field = value[0];
        append(out, subcommand, {field});
    };
    // The modem lines before the request, compared with those after it below.
    const std::uint8_t modemBefore = modemState();
    switch (subcommand) {
    case SIGNATURE:
        // An empty SIGNATURE asks for ours; a filled one is the PC's own and is only stored.
        if (value.empty())
            append(out, subcommand, std::vector<std::uint8_t>(kSignature, kSignature + std::char_traits<char>::length(kSignature)));
        else
            clientSignature_.assign(value.begin(), value.end());
        break;
    case SET_BAUDRATE:
        if (value.size() == 4) {
            // The rate is four bytes, high byte first: 00 00 25 80 is 9600. Zero asks, and the
            // answer is the rate in effect in the same byte order.
            const std::uint32_t baud = std::uint32_t{value[0]} << 24 | std::uint32_t{value[1]} << 16 |
                                       std::uint32_t{value[2]} << 8 | value[3];
            if (baud != 0)
                settings_.baud = baud;
            std::vector<std::uint8_t> now;
            for (int shift : {24, 16, 8, 0})
                now.push_back(static_cast<std::uint8_t>(settings_.baud >> shift));
            append(out, subcommand, now);
        }
        break;
    case SET_DATASIZE: oneByte(settings_.dataSize, 5, 8); break;
    case SET_PARITY: oneByte(settings_.parity, 1, 5); break;
    case SET_STOPSIZE: oneByte(settings_.stopSize, 1, 3); break;
    case SET_CONTROL:
        // A SET-CONTROL value for which control() has no answer gets none.
        if (value.size() == 1) {
            if (const std::vector<std::uint8_t> answer = control(value[0]); !answer.empty())
                append(out, subcommand, answer);
        }
        break;
    case SET_LINESTATE_MASK:
        if (value.size() == 1) {
            lineStateMask_ = value[0];
            append(out, subcommand, value);
        }
        break;
    case SET_MODEMSTATE_MASK:
        if (value.size() == 1) {
            modemStateMask_ = value[0];
            append(out, subcommand, value);
        }
        break;
    case PURGE_DATA:
        // Purge requests 1 to 3 are counted and echoed; other values get no answer.
        if (value.size() == 1 && value[0] >= 1 && value[0] <= 3) {
            ++settings_.purges;
            append(out, subcommand, value);
        }
        break;
    default: break; // notifications of the PC's side, or unknown: no answer
    }
    const std::uint8_t modemNow = modemState();
    // Turning DTR on changes CD and DSR: 0x00 before and 0xA0 after give deltas 0x0A and state
    // 0xAA, masked by modemStateMask_. With mask 0, or without modem replies, nothing is sent.
    if (modemReplies_ && modemNow != modemBefore) {
        const std::uint8_t changed = modemNow ^ modemBefore;
        const std::uint8_t deltas = static_cast<std::uint8_t>((changed & kCd ? kDeltaCd : 0) |
                                                              (changed & kDsr ? kDeltaDsr : 0) |
                                                              (changed & kCts ? kDeltaCts : 0));
        const std::uint8_t state = static_cast<std::uint8_t>((modemNow | deltas) & modemStateMask_);
        if (state != 0)
            append(out, NOTIFY_MODEMSTATE, {state});
    }
}

} // namespace hlsim
