#pragma once
// What a device name names: a local serial device (a path such as /dev/ttyUSB0) or a
// terminal behind a network serial server, "tcp://HOST:PORT" (a raw TCP server, its line
// already set to 9600 8N1) or "rfc2217://HOST:PORT" (the Telnet COM port control option:
// the PC sets the line itself). The one place where device names are read: --device, the
// port dialog and the settings all go through Parse.
#include <optional>
#include <string>

namespace hl {

struct DeviceAddress {
    enum class Kind { Local, Tcp, Rfc2217 };

    Kind kind = Kind::Local;
    std::string path; // Local: the device as given
    std::string host; // Tcp, Rfc2217: a host name, an IPv4 address or an IPv6 address (no brackets)
    int port = 0;     // Tcp, Rfc2217: 1..65535

    bool network() const { return kind != Kind::Local; }

    // A name with "://" must be tcp:// or rfc2217:// (either case) followed by HOST:PORT and
    // nothing else: HOST a host name (letters, digits, '-' and '.'), an IPv4 address or an
    // IPv6 address in brackets ([::1]:7000), PORT 1..65535. Any other non-empty name is a local
    // device, left for the open to judge. On refusal: nullopt and, in `error`, why (German).
    static std::optional<DeviceAddress> Parse(const std::string& device, std::string* error = nullptr);

    // The name again, scheme in lower case, an IPv6 address in brackets.
    std::string name() const;
};

} // namespace hl
