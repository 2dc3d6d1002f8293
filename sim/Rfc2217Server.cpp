#include "sim/Rfc2217Server.h"

namespace hlsim {

using namespace hl::telnet;
using namespace hl::rfc2217;

std::vector<std::uint8_t> Rfc2217Server::start()
{
    std::vector<std::uint8_t> out;
    for (std::uint8_t option : {OPT_BINARY, OPT_SUPPRESS_GO_AHEAD}) {
        options_.offer(option, &out);
        options_.request(option, &out);
    }
    return out;
}

void Rfc2217Server::take(const hl::TelnetCommand& command, std::vector<std::uint8_t>* out)
{
    if (command.verb != SB)
        options_.take(command, out);
    else if (command.option == OPT_COM_PORT && !command.payload.empty() && options_.remoteOn(OPT_COM_PORT))
        comPort(command.payload, out);
}

void Rfc2217Server::comPort(const std::vector<std::uint8_t>& payload, std::vector<std::uint8_t>* out)
{
    const std::uint8_t subcommand = payload[0];
    const std::vector<std::uint8_t> value(payload.begin() + 1, payload.end());
    std::vector<std::uint8_t> answer{static_cast<std::uint8_t>(subcommand + kServerOffset)};
    // Sets `field` from a one-byte value (0 asks) and confirms what is in effect.
    auto oneByte = [&](std::uint8_t& field) {
        if (value.size() != 1)
            return false;
        if (value[0] != 0)
            field = value[0];
        answer.push_back(field);
        return true;
    };
    bool answered = false;
    switch (subcommand) {
    case SET_BAUDRATE:
        if (value.size() == 4) {
            const std::uint32_t baud = std::uint32_t{value[0]} << 24 | std::uint32_t{value[1]} << 16 |
                                       std::uint32_t{value[2]} << 8 | value[3];
            if (baud != 0)
                settings_.baud = baud;
            for (int shift : {24, 16, 8, 0})
                answer.push_back(static_cast<std::uint8_t>(settings_.baud >> shift));
            answered = true;
        }
        break;
    case SET_DATASIZE: answered = oneByte(settings_.dataSize); break;
    case SET_PARITY: answered = oneByte(settings_.parity); break;
    case SET_STOPSIZE: answered = oneByte(settings_.stopSize); break;
    case SET_CONTROL:
        if (value.size() == 1) {
            // 8/9 DTR on/off, 11/12 RTS on/off, 1..3 outbound flow control; the rest is
            // confirmed as asked.
            const std::uint8_t v = value[0];
            if (v == 8 || v == 9)
                settings_.dtr = v == 8;
            else if (v == 11 || v == 12)
                settings_.rts = v == 11;
            else if (v >= 1 && v <= 3)
                settings_.flowControl = v;
            answer.push_back(v);
            answered = true;
        }
        break;
    case PURGE_DATA:
        if (value.size() == 1) {
            ++settings_.purges;
            answer.push_back(value[0]);
            answered = true;
        }
        break;
    default: break; // not offered by this server: no answer
    }
    if (answered) {
        const std::vector<std::uint8_t> bytes = hl::TelnetSubnegotiation(OPT_COM_PORT, answer);
        out->insert(out->end(), bytes.begin(), bytes.end());
    }
}

} // namespace hlsim
