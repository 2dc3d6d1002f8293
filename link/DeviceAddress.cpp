/*
 * Turns a device name into a DeviceAddress and back again. Parse looks for "://": without it the
 * whole name is a local path, taken unchecked. With it, a tcp or rfc2217 scheme is followed by a
 * host, either a bracketed IPv6 address or a plain name, and then a port, each checked in turn.
 * Every refusal goes through refuse, which fills the optional error text. name rebuilds a text
 * that Parse accepts again.
 */
#include "link/DeviceAddress.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>

namespace hl {

namespace {

// `error` may be null; the caller then gets only nullopt.
std::optional<DeviceAddress> refuse(std::string* error, const std::string& why)
{
    if (error)
        *error = why;
    return std::nullopt;
}

std::string lower(std::string text)
{
    // Each char goes through unsigned char, so bytes above 127 reach std::tolower as non-negative
    // values.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Letters, digits and '-' in dot-separated labels of 1..63 characters, none starting or
// ending with '-'; 253 characters at most. An IPv4 address is such a name as well.
bool validHostName(const std::string& host)
{
    if (host.empty() || host.size() > 253)
        return false;
    std::size_t start = 0;
    // The loop runs while start <= size, so a trailing dot yields a final empty label and is
    // refused: for "a." the second pass takes the label "" and returns false.
    while (start <= host.size()) {
        std::size_t end = host.find('.', start);
        if (end == std::string::npos)
            end = host.size();
        const std::string label = host.substr(start, end - start);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-')
            return false;
        for (unsigned char c : label) {
            if (!std::isalnum(c) && c != '-')
                return false;
        }
        start = end + 1;
    }
    return true;
}

} // namespace

std::optional<DeviceAddress> DeviceAddress::Parse(const std::string& device, std::string* error)
{
    if (device.empty())
        return refuse(error, "Kein Gerät angegeben.");
    // The first "://" ends the scheme.
    const std::size_t schemeEnd = device.find("://");
    DeviceAddress address;
    if (schemeEnd == std::string::npos) {
        address.path = device;
        return address;
    }
    // The scheme matches in any case, but the refusal quotes it as it was given.
    const std::string scheme = lower(device.substr(0, schemeEnd));
    if (scheme == "tcp")
        address.kind = Kind::Tcp;
    else if (scheme == "rfc2217")
        address.kind = Kind::Rfc2217;
    else
        return refuse(error, "Unbekannte Geräteart \"" + device.substr(0, schemeEnd + 3) +
                                 "\"; möglich sind tcp://HOST:PORT und rfc2217://HOST:PORT.");
    const std::string rest = device.substr(schemeEnd + 3);
    const std::string form = scheme + "://HOST:PORT";

    std::string portText;
    if (!rest.empty() && rest.front() == '[') {
        const std::size_t close = rest.find(']');
        if (close == std::string::npos)
            return refuse(error, "Die IPv6-Adresse in \"" + device + "\" hat keine schließende Klammer.");
        address.host = rest.substr(1, close - 1);
        in6_addr ignored{};
        if (::inet_pton(AF_INET6, address.host.c_str(), &ignored) != 1)
            return refuse(error, "Ungültige IPv6-Adresse \"" + address.host + "\".");
        // The port must follow "]:" directly: "[::1]" and "[::1]x7000" are both refused.
        if (close + 1 >= rest.size() || rest[close + 1] != ':')
            return refuse(error, "In \"" + device + "\" fehlt der Port: " + scheme + "://[ADRESSE]:PORT.");
        portText = rest.substr(close + 2);
    } else {
        // The last colon splits host from port, so "a:b:7000" leaves the host "a:b", which the
        // colon test below refuses as an unbracketed IPv6 address.
        const std::size_t colon = rest.rfind(':');
        if (colon == std::string::npos)
            return refuse(error, "In \"" + device + "\" fehlt der Port: " + form + ".");
        address.host = rest.substr(0, colon);
        portText = rest.substr(colon + 1);
        if (address.host.find(':') != std::string::npos)
            return refuse(error, "Eine IPv6-Adresse steht in eckigen Klammern, z.B. " + scheme + "://[::1]:7000.");
        if (address.host.empty())
            return refuse(error, "In \"" + device + "\" fehlt der Rechner: " + form + ".");
        if (!validHostName(address.host))
            return refuse(error, "Ungültiger Rechnername \"" + address.host + "\".");
    }
    // At most five digits before stoi, so it never overflows. "0" and "99999" pass this test but
    // fail the range check, "123456" gives 0 and fails too, and "07000" is taken as 7000.
    const bool digits = !portText.empty() && portText.size() <= 5 &&
                        std::all_of(portText.begin(), portText.end(), [](unsigned char c) { return std::isdigit(c); });
    const int port = digits ? std::stoi(portText) : 0;
    if (port < 1 || port > 65535)
        return refuse(error, "Der Port in \"" + device + "\" muss eine Zahl von 1 bis 65535 sein.");
    address.port = port;
    return address;
}

std::string DeviceAddress::name() const
{
    if (kind == Kind::Local)
        return path;
    // Only an IPv6 address can hold a colon here, because Parse refuses colons in other hosts; it
    // gets its brackets back.
    const std::string host_ = host.find(':') != std::string::npos ? "[" + host + "]" : host;
    return (kind == Kind::Tcp ? "tcp://" : "rfc2217://") + host_ + ":" + std::to_string(port);
}

} // namespace hl
