// The Telnet layer of network lines: any byte stream from a server, cut into pieces
// anywhere, through the decoder into the PC's RFC 2217 negotiation as a line opening runs
// it, and into the simulated server's side; what a server sends before the PC speaks (a
// Telnet greeting, its message); and any data encoded and decoded again comes back unchanged.
// Seeds in corpus/fuzz_telnet, the format's markers in dict/fuzz_telnet.dict.
#include "protocol/Rfc2217Client.h"
#include "protocol/ServerGreeting.h"
#include "protocol/TelnetDecoder.h"
#include "sim/Rfc2217Server.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// The PC's side: the answers it sends are Telnet commands only (never a data byte the
// terminal would take for a command byte), bounded per command of the server; a refusal
// is final; the user is told what is unconfirmed exactly while the line is not ready.
void clientSide(const std::uint8_t* data, std::size_t size, std::size_t piece)
{
    hl::TelnetDecoder decoder;
    hl::Rfc2217Client client;
    std::vector<std::uint8_t> answers = client.start();
    std::vector<std::uint8_t> received;
    bool refused = false;
    for (std::size_t at = 0; at < size; at += piece) {
        const std::size_t n = at + piece <= size ? piece : size - at;
        std::vector<hl::TelnetCommand> commands;
        decoder.feed(data + at, n, &received, &commands);
        for (const hl::TelnetCommand& c : commands) {
            if (c.payload.size() > hl::TelnetDecoder::kMaxPayload)
                std::abort();
            std::vector<std::uint8_t> out;
            client.take(c, &out);
            if (out.size() > 128) // the eight settings at most, once
                std::abort();
            answers.insert(answers.end(), out.begin(), out.end());
        }
        const hl::Rfc2217Client::State state = client.state();
        if (refused && state != hl::Rfc2217Client::State::Refused)
            std::abort();
        refused = state == hl::Rfc2217Client::State::Refused;
        if (client.unconfirmed().empty() != (state == hl::Rfc2217Client::State::Ready))
            std::abort();
        if (client.settled() && state == hl::Rfc2217Client::State::Negotiating)
            std::abort();
    }
    if (received.size() > size)
        std::abort();
    hl::TelnetDecoder back;
    std::vector<std::uint8_t> dataInAnswers;
    std::vector<hl::TelnetCommand> commands;
    back.feed(answers.data(), answers.size(), &dataInAnswers, &commands);
    if (!dataInAnswers.empty())
        std::abort();
}

// The simulated server's side, on the same stream as if the PC had sent it.
void serverSide(const std::uint8_t* data, std::size_t size, std::size_t piece)
{
    hl::TelnetDecoder decoder;
    hlsim::Rfc2217Server server((data[0] & 0x80) != 0);
    std::vector<std::uint8_t> received, answers = server.start();
    for (std::size_t at = 0; at < size; at += piece) {
        const std::size_t n = at + piece <= size ? piece : size - at;
        std::vector<hl::TelnetCommand> commands;
        decoder.feed(data + at, n, &received, &commands);
        for (const hl::TelnetCommand& c : commands)
            server.take(c, &answers);
    }
    (void)server.carriesTerminal();
}

// A server's first bytes: a message shown to the user is printable, single-spaced, bounded.
void greeting(const std::uint8_t* data, std::size_t size)
{
    (void)hl::GreetsWithTelnet(data, size);
    const std::string text = hl::ServerText(data, size);
    if (text.size() > hl::kMaxServerText)
        std::abort();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c > 0x7E || (c == ' ' && (i == 0 || i + 1 == text.size() || text[i - 1] == ' ')))
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::size_t piece = 1 + data[0] % 16;
    clientSide(data + 1, size - 1, piece);
    serverSide(data, size, piece);
    greeting(data + 1, size - 1);

    const std::vector<std::uint8_t> wire = hl::TelnetEscape(data, size);
    hl::TelnetDecoder again;
    std::vector<std::uint8_t> back;
    std::vector<hl::TelnetCommand> none;
    again.feed(wire.data(), wire.size(), &back, &none);
    if (back != std::vector<std::uint8_t>(data, data + size) || !none.empty())
        std::abort();
    return 0;
}
