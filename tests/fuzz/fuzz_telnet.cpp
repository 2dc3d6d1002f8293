// The Telnet layer of network lines: any byte stream from a server (or a PC), cut into
// pieces anywhere, through the decoder into both sides' RFC 2217 negotiation; and any data
// encoded and decoded again comes back unchanged.
#include "link/Rfc2217Client.h"
#include "link/TelnetDecoder.h"
#include "sim/Rfc2217Server.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::size_t piece = 1 + data[0] % 16;
    hl::TelnetDecoder decoder;
    hl::Rfc2217Client client;
    hlsim::Rfc2217Server server;
    (void)client.start();
    (void)server.start();
    std::vector<std::uint8_t> received, answers;
    for (std::size_t at = 1; at < size; at += piece) {
        const std::size_t n = at + piece <= size ? piece : size - at;
        std::vector<hl::TelnetCommand> commands;
        decoder.feed(data + at, n, &received, &commands);
        for (const hl::TelnetCommand& c : commands) {
            if (c.payload.size() > hl::TelnetDecoder::kMaxPayload)
                std::abort();
            client.take(c, &answers);
            server.take(c, &answers);
        }
    }
    if (received.size() > size)
        std::abort();

    const std::vector<std::uint8_t> wire = hl::TelnetEscape(data, size);
    hl::TelnetDecoder again;
    std::vector<std::uint8_t> back;
    std::vector<hl::TelnetCommand> none;
    again.feed(wire.data(), wire.size(), &back, &none);
    if (back != std::vector<std::uint8_t>(data, data + size) || !none.empty())
        std::abort();
    return 0;
}
