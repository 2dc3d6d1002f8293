#pragma once
// A serial line behind a network serial server (ser2net, a device server box), reached by
// TCP: "tcp://HOST:PORT" carries the line's bytes as they are; "rfc2217://HOST:PORT" speaks
// Telnet with the COM port control option, sets the line to 9600 8N1 without flow control,
// raises DTR, then RTS, and purges the server's buffers (Rfc2217Client), 0xFF doubled both ways.
//
// The same semantics as a local port:
// - Open: bounded by a connect time-out (resolving the name included only as far as the
//   system's resolver bounds it), TCP_NODELAY so that every command byte leaves at once.
//   Every failure is an OpenError: unknown host, connection refused, unreachable, timed out,
//   line settings refused.
// - Exclusive use: on this PC, a lock per server address (an abstract local socket, held
//   for the line's life, freed by the system when the process ends) keeps two programs
//   from sharing one server. Between PCs only the server can keep a second client off: it
//   must serve one connection at a time (ser2net's default). A server that refuses a
//   client by closing the connection, with or without a message, is taken as in use: a raw
//   line waits a few network round trips after connecting for that, an RFC 2217 line sees it
//   during its set-up. A server that lets two clients share one line cannot be detected.
// - Read: as SerialLine::read, with the line's total read time-out. A connection closed or
//   reset by the server is a line error.
#include "link/DeviceAddress.h"
#include "link/OpenError.h"
#include "link/Rfc2217Client.h"
#include "link/SerialLine.h"
#include "link/TelnetDecoder.h"

#include <chrono>
#include <memory>
#include <vector>

namespace hl {

class TcpSerialLine final : public SerialLine {
public:
    // How long connecting and setting up the line may take.
    static constexpr std::chrono::milliseconds kConnectTimeout{5000};

    // Connects to `address` (Tcp or Rfc2217). On failure returns null with nothing left
    // open and, if `error` is given, the reason.
    static std::unique_ptr<TcpSerialLine> open(const DeviceAddress& address, std::chrono::milliseconds readTimeout,
                                               OpenError* error = nullptr,
                                               std::chrono::milliseconds connectTimeout = kConnectTimeout);
    ~TcpSerialLine() override;

    TransferCode write(const std::uint8_t* bytes, int count) override;
    TransferCode read(std::uint8_t* bytes, int count, int* got) override;

    TcpSerialLine(const TcpSerialLine&) = delete;
    TcpSerialLine& operator=(const TcpSerialLine&) = delete;

private:
    TcpSerialLine(int socket, int lock, bool telnet, std::chrono::milliseconds readTimeout);
    // Sends all of `bytes` as they are. False when the connection failed.
    bool sendAll(const std::vector<std::uint8_t>& bytes);
    // Waits until `deadline` for bytes and takes them in: data into received_, commands to
    // the negotiation. Returns 1 when bytes came, 0 on the deadline, -1 when the connection
    // ended or failed.
    int receive(std::chrono::steady_clock::time_point deadline);
    // Open's set-up steps. Each returns None or the reason it failed.
    OpenError negotiate(std::chrono::steady_clock::time_point deadline);
    OpenError checkNotRefused(std::chrono::steady_clock::time_point deadline);

    int socket_;
    int lock_;
    bool telnet_;
    std::chrono::milliseconds readTimeout_;
    std::chrono::steady_clock::duration connectTime_{};
    TelnetDecoder decoder_;
    Rfc2217Client session_;
    std::vector<std::uint8_t> received_; // data received, not yet read
};

} // namespace hl
