/*
 * Decodes a received Telnet stream byte by byte. It also encodes outgoing data and subnegotiations
 * with 0xFF doubled. feed keeps its state in state_, pending_ and subHasOption_ between calls, so
 * a command cut across two feeds is finished by the next one. The states run Data, then Command
 * after IAC, then Option after a negotiation verb, or Sub inside a subnegotiation and SubIac after
 * an IAC there.
 */
#include "protocol/TelnetDecoder.h"

namespace hl {

using namespace telnet;

void TelnetDecoder::feed(const std::uint8_t* bytes, std::size_t count, std::vector<std::uint8_t>* data,
                         std::vector<TelnetCommand>* commands)
{
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t b = bytes[i];
        switch (state_) {
        case State::Data:
            if (b == IAC)
                state_ = State::Command;
            else
                data->push_back(b);
            break;
        case State::Command:
            if (b == IAC) {
                // IAC IAC is one escaped 0xFF data byte.
                data->push_back(IAC);
                state_ = State::Data;
            } else if (b == WILL || b == WONT || b == DO || b == DONT || b == SB) {
                // A fresh pending_ keeps an earlier subnegotiation's payload out of this command.
                pending_ = TelnetCommand{b, 0, {}};
                subHasOption_ = false;
                state_ = b == SB ? State::Sub : State::Option;
            } else {
                state_ = State::Data; // a command without option: nothing to do
            }
            break;
        case State::Option:
            pending_.option = b;
            commands->push_back(pending_);
            state_ = State::Data;
            break;
        case State::Sub:
            if (b == IAC) {
                state_ = State::SubIac;
            } else if (!subHasOption_) {
                pending_.option = b;
                subHasOption_ = true;
            } else if (pending_.payload.size() < kMaxPayload) {
                pending_.payload.push_back(b);
            }
            break;
        case State::SubIac:
            if (b == SE) {
                // IAC SB IAC SE with no option byte completes no command.
                if (subHasOption_)
                    commands->push_back(pending_);
                state_ = State::Data;
            } else if (b == IAC) {
                // A doubled 0xFF inside the subnegotiation.
                if (!subHasOption_) {
                    pending_.option = IAC;
                    subHasOption_ = true;
                } else if (pending_.payload.size() < kMaxPayload) {
                    pending_.payload.push_back(IAC);
                }
                state_ = State::Sub;
            } else {
                // IAC and anything else inside a subnegotiation: a broken one. It is
                // dropped and the byte read as the command it starts.
                state_ = State::Command;
                // Stepping back makes the loop read this byte again in Command state. For example,
                // IAC SB 44 01 IAC FB 03 drops the subnegotiation and yields WILL 3. At i = 0 the
                // unsigned wrap brings ++i back to 0.
                --i;
            }
            break;
        }
    }
}

std::vector<std::uint8_t> TelnetEscape(const std::uint8_t* bytes, std::size_t count)
{
    std::vector<std::uint8_t> out;
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        out.push_back(bytes[i]);
        if (bytes[i] == IAC)
            out.push_back(IAC);
    }
    return out;
}

std::vector<std::uint8_t> TelnetNegotiation(std::uint8_t verb, std::uint8_t option) { return {IAC, verb, option}; }

std::vector<std::uint8_t> TelnetSubnegotiation(std::uint8_t option, const std::vector<std::uint8_t>& payload)
{
    std::vector<std::uint8_t> out{IAC, SB};
    // The option byte is escaped too, so option 255 goes out as IAC IAC, which the decoder reads
    // back in SubIac.
    const std::vector<std::uint8_t> escaped = TelnetEscape(&option, 1);
    out.insert(out.end(), escaped.begin(), escaped.end());
    const std::vector<std::uint8_t> body = TelnetEscape(payload.data(), payload.size());
    out.insert(out.end(), body.begin(), body.end());
    out.push_back(IAC);
    out.push_back(SE);
    return out;
}

} // namespace hl
