/*
 * Examines the bytes a serial server sends before the PC speaks. GreetsWithTelnet looks only at
 * the first two bytes for IAC plus a negotiation verb. ServerText reduces the bytes to one
 * displayable line.
 */
#include "protocol/ServerGreeting.h"

#include "protocol/TelnetDecoder.h"

namespace hl {

using namespace telnet;

bool GreetsWithTelnet(const std::uint8_t* bytes, std::size_t count)
{
    if (count < 2 || bytes[0] != IAC)
        return false;
    const std::uint8_t verb = bytes[1];
    return verb == WILL || verb == WONT || verb == DO || verb == DONT || verb == SB;
}

std::string ServerText(const std::uint8_t* bytes, std::size_t count)
{
    std::string text;
    bool gap = false;
    for (std::size_t i = 0; i < count && text.size() < kMaxServerText; ++i) {
        const std::uint8_t b = bytes[i];
        // A space counts as a gap like any other unprintable byte, so runs of blanks collapse into
        // one.
        if (b < 0x20 || b > 0x7E || b == ' ') {
            gap = true;
            continue;
        }
        if (gap && !text.empty())
            text += ' ';
        gap = false;
        text += static_cast<char>(b);
    }
    // The loop can overshoot by one: at 199 characters a gap adds ' ' and then a character, giving
    // 201.
    if (text.size() > kMaxServerText)
        text.resize(kMaxServerText);
    // Only a trim down to 200 that ends on the gap blank can leave a trailing blank.
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

} // namespace hl
