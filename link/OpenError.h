#pragma once
// Why a port could not be opened. Every reason is reported as TR_PORT_ERROR; the reason is
// kept so that a message can tell a missing device from one that another program holds,
// and a server that refuses the connection from a host that cannot be found or reached.
// Where the reason has words of its own (a server's message, the line settings a server did
// not confirm), they travel beside it as the open's detail (TransactionContext::openDetail).
namespace hl {

enum class OpenError {
    None,
    Missing,  // no such device, or it cannot be opened
    InUse,    // another process holds it (or the network serial server serves another client)
    NoPermission, // this user may not open it (not in the device's group, usually dialout)
    Refused,  // a later configuration step was refused (a network server: the line settings)
    Invalid,  // the device name is malformed (DeviceAddress::Parse)
    UnknownHost,       // the host name of a network device cannot be resolved
    ConnectionRefused, // nothing accepts connections at that host and port
    Unreachable,       // no route to the host or its network
    TimedOut,          // the connection or the line's set-up was not done within the time-out
    SpeaksTelnet,      // a raw (tcp://) device whose server greets with Telnet negotiations
    ServerMessage,     // the server sent a text and closed the connection; the text is the reason
};

} // namespace hl
