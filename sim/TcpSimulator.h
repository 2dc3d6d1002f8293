#pragma once
// A simulated terminal behind a network serial server: the PC connects by TCP, raw
// ("tcp://HOST:PORT") or with the Telnet COM port control option ("rfc2217://HOST:PORT",
// Rfc2217Server, 0xFF doubled both ways). The line behind it is paced as on the
// pseudo-terminal (PacedLine): a byte from the PC starts on the wire when it is received.
// An RFC 2217 client that sets the line to anything but 9600 8N1 without flow control
// reaches only garbage: its bytes never reach the terminal, which so never answers.
//
// One client at a time, as a serial server keeps it: a connection made while another is
// served is closed at once, without a byte. When a client goes, the bytes still on the
// line are dropped; the terminal itself keeps its state, as a real one behind a server does.
#include "sim/Config.h"
#include "sim/PacedLine.h"
#include "sim/Rfc2217Server.h"
#include "sim/TerminalSimulator.h"

#include "protocol/TelnetDecoder.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace hlsim {

// Where and how the simulator serves.
struct TcpEndpoint {
    std::string address = "127.0.0.1"; // an IPv4 or IPv6 address to listen on
    int port = 0;                       // 0: any free port (port() tells which)
    bool rfc2217 = false;
    // After this many data bytes received from one client the connection is closed, as a
    // network that fails in the middle of a transfer; -1 never.
    long hangUpAfter = -1;
    // With rfc2217: whether DTR and RTS requests are answered (false: a device without
    // modem lines, as ser2net on one leaves them unanswered).
    bool modemReplies = true;
    // Whether Nagle's algorithm stays on for the client's connection, as on a ser2net
    // accepter without nodelay: a short answer waits for the acknowledgement of the echo
    // before it. Off (TCP_NODELAY) by default.
    bool nagle = false;
};

class TcpSimulator {
public:
    TcpSimulator(Config config, TcpEndpoint endpoint);
    ~TcpSimulator(); // stops
    TcpSimulator(const TcpSimulator&) = delete;
    TcpSimulator& operator=(const TcpSimulator&) = delete;

    // Listens and starts serving. False with the reason in `error` when a step fails;
    // nothing is left open then.
    bool start(std::string* error = nullptr);
    // Ends the serving thread, closes the connection and the listening socket. Idempotent.
    void stop();

    int port() const { return port_; }
    // The device name that reaches this simulator: "tcp://127.0.0.1:PORT", "rfc2217://[::1]:PORT".
    std::string device() const;
    TerminalSimulator& terminal() { return terminal_; }
    // The line settings that the last RFC 2217 client made.
    Rfc2217Server::LineSettings lineSettings() const;
    // Connections accepted and connections turned away because another client was served.
    int accepted() const { return accepted_.load(); }
    int turnedAway() const { return turnedAway_.load(); }

private:
    using Clock = std::chrono::steady_clock;
    void serve();
    void acceptClient();
    // Takes what the client sent; false when it has gone.
    bool receive();
    // Writes what is due; false when the client has gone.
    bool writePending();
    void dropClient();
    void closeAll();

    TerminalSimulator terminal_;
    const TcpEndpoint endpoint_;
    PacedLine line_;
    int listener_ = -1;
    int client_ = -1;
    int stopPipe_[2] = {-1, -1};
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> accepted_{0}, turnedAway_{0};
    std::thread thread_;
    // Used by the serving thread only (the settings under the mutex).
    long received_ = 0; // data bytes from the current client
    hl::TelnetDecoder decoder_;
    Rfc2217Server session_;
    mutable std::mutex settingsMutex_;
    Rfc2217Server::LineSettings settings_;
    std::vector<std::uint8_t> unwritten_; // due at the PC, not yet taken by the socket
};

} // namespace hlsim
