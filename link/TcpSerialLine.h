#pragma once
// A serial line behind a network serial server (ser2net, a device server box), reached by
// TCP: "tcp://HOST:PORT" carries the line's bytes as they are; "rfc2217://HOST:PORT" speaks
// Telnet with the COM port control option, sets the line to 9600 8N1 without flow control,
// raises DTR, then RTS, and purges the server's buffers (Rfc2217Client), 0xFF doubled both ways.
//
// The same semantics as a local port:
// - Open: bounded by a connect time-out for everything from connecting to the line being
//   set up (resolving the name included only as far as the system's resolver bounds it),
//   TCP_NODELAY so that every command byte leaves at once. Every failure is an OpenError:
//   unknown host, connection refused, unreachable, timed out, line settings not confirmed
//   (the detail names them), a Telnet server behind a tcp:// device, a server that closed
//   the connection with a message of its own (the detail is the message).
// - Exclusive use: on this PC, a lock per server address (an abstract local socket, held
//   for the line's life, freed by the system when the process ends) keeps two programs
//   from sharing one server. Between PCs only the server can keep a second client off: it
//   must serve one connection at a time (ser2net's default). A server that refuses a
//   client by closing the connection, with or without a message, is taken as in use (with
//   its message as the reason): a raw line waits a few network round trips after
//   connecting for that, an RFC 2217 line sees it during its set-up. A server that lets two
//   clients share one line cannot be detected.
// - Read: as SerialLine::read, with the line's total read time-out. A connection closed or
//   reset by the server is a line error. An echo may take longer (readEcho): the read
//   time-out and an allowance for the network's jitter, from the round trip at connecting.
// - Bounded: whatever a server sends, the bytes kept are at most kMaxReceived, and no call
//   waits past its deadline, however fast the bytes keep coming.
#include "link/DeviceAddress.h"
#include "link/OpenError.h"
#include "link/SerialLine.h"
#include "protocol/Rfc2217Client.h"
#include "protocol/TelnetDecoder.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace hl {

class TcpSerialLine final : public SerialLine {
public:
    // How long connecting and setting up the line may take, all steps together.
    static constexpr std::chrono::milliseconds kConnectTimeout{5000};
    // How long an RFC 2217 server's replies to DTR, RTS and the purge are waited for once
    // the line settings are confirmed.
    static constexpr std::chrono::milliseconds kModemReplyWait{300};
    // How long a raw line waits at least after connecting for a server's greeting or refusal.
    static constexpr std::chrono::milliseconds kGreetingWait{30};
    // An echo's allowance for the network's jitter: kJitterRoundTrips round trips at
    // connecting, at least kJitterFloor (a loaded server host pauses its relay that long), at
    // most kJitterCap.
    static constexpr int kJitterRoundTrips = 10;
    static constexpr std::chrono::milliseconds kJitterFloor{300};
    static constexpr std::chrono::milliseconds kJitterCap{2000};
    // Data bytes kept unread at most; a server that sends more loses the rest.
    static constexpr std::size_t kMaxReceived = 4096;

    // Connects to `address` (Tcp or Rfc2217). On failure returns null with nothing left
    // open and, if `error` is given, the reason; `detail` gets the reason's own words where
    // it has some (OpenError::ServerMessage, OpenError::Refused) and is emptied otherwise.
    static std::unique_ptr<TcpSerialLine> open(const DeviceAddress& address, std::chrono::milliseconds readTimeout,
                                               OpenError* error = nullptr,
                                               std::chrono::milliseconds connectTimeout = kConnectTimeout,
                                               std::string* detail = nullptr);
    ~TcpSerialLine() override;

    TransferCode write(const std::uint8_t* bytes, int count) override;
    TransferCode read(std::uint8_t* bytes, int count, int* got) override;
    TransferCode readEcho(std::uint8_t* byte, int* got) override;
    TransferCode drainInput() override;

    // What an echo may take beyond the read time-out: a few round trips of the connection
    // (how long the TCP connect took), within a floor and a cap.
    std::chrono::steady_clock::duration jitterAllowance() const;

    TcpSerialLine(const TcpSerialLine&) = delete;
    TcpSerialLine& operator=(const TcpSerialLine&) = delete;

private:
    using Clock = std::chrono::steady_clock;
    TcpSerialLine(int socket, int lock, bool telnet, std::chrono::milliseconds readTimeout);
    // Sends all of `bytes` as they are by `deadline`. False when the connection failed or
    // the time ran out.
    bool sendAll(const std::vector<std::uint8_t>& bytes, Clock::time_point deadline);
    // Waits until `deadline` for bytes (not at all once it has passed) and takes one piece
    // in: data into received_, commands to the negotiation. Returns 1 when bytes came, 0
    // when none came by the deadline, -1 when the connection ended or failed. A caller that
    // loops checks the deadline itself: bytes that keep coming return 1 every time.
    int receive(Clock::time_point deadline);
    void keep(const std::uint8_t* bytes, std::size_t count);
    // SerialLine::read with its own deadline.
    TransferCode readBy(std::uint8_t* bytes, int count, int* got, Clock::time_point deadline);
    // Open's set-up steps. Each returns None or the reason it failed, with its detail.
    OpenError negotiate(Clock::time_point deadline, std::string* detail);
    OpenError checkNotRefused(Clock::time_point deadline, std::string* detail);
    // The reason when the server closed the connection during the set-up.
    OpenError closedReason(std::string* detail) const;

    int socket_;
    int lock_;
    bool telnet_;
    std::chrono::milliseconds readTimeout_;
    std::chrono::steady_clock::duration connectTime_{};
    TelnetDecoder decoder_;
    Rfc2217Client session_;
    std::vector<std::uint8_t> received_; // data received, not yet read (at most kMaxReceived)
    bool heardTelnet_ = false;           // the server has sent a Telnet command
    Clock::time_point openDeadline_ = Clock::time_point::max(); // while opening: its deadline
};

} // namespace hl
