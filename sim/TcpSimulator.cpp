/*
 * Serves the simulated terminal over TCP to one client at a time, as a raw byte stream or with RFC
 * 2217 framing. start() binds a listening socket and runs serve() on its own thread. Each round of
 * that loop moves the replies now due from the PacedLine into unwritten_ and writes them. It then
 * waits in ppoll on the listener, the client and a stop pipe, until data arrives, a connection
 * comes, stop() is called or the next deadline is reached. receive() hands the PC's bytes to the
 * line, after Telnet decoding and the Rfc2217Server when configured, and publishes the line
 * settings under settingsMutex_ for lineSettings(). stop() wakes the loop through the pipe and
 * joins the thread before closing the descriptors.
 */
#include "sim/TcpSimulator.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace hlsim {

// A negative adapter latency counts as none.
TcpSimulator::TcpSimulator(Config config, TcpEndpoint endpoint)
    : terminal_(config),
      endpoint_(std::move(endpoint)),
      line_(terminal_, PacedLine::ByteTime(config.baud), std::chrono::milliseconds(std::max(config.adapterLatencyMs, 0)))
{
}

TcpSimulator::~TcpSimulator() { stop(); }

std::string TcpSimulator::device() const
{
    const bool v6 = endpoint_.address.find(':') != std::string::npos;
    return std::string(endpoint_.rfc2217 ? "rfc2217://" : "tcp://") + (v6 ? "[" : "") + endpoint_.address +
           (v6 ? "]" : "") + ":" + std::to_string(port_);
}

Rfc2217Server::LineSettings TcpSimulator::lineSettings() const
{
    std::lock_guard<std::mutex> lock(settingsMutex_);
    return settings_;
}

bool TcpSimulator::start(std::string* error)
{
    // Every failure closes whatever was opened so far, so a failed start leaves nothing open.
    auto fail = [&](const std::string& what, int err) {
        if (error)
            *error = what + (err ? std::string(": ") + std::strerror(err) : std::string());
        closeAll();
        return false;
    };
    if (thread_.joinable())
        return fail("the simulator is already running", 0);
    if (endpoint_.port < 0 || endpoint_.port > 65535)
        return fail("no such TCP port", 0);
    sockaddr_storage address{};
    socklen_t length = 0;
    auto* v4 = reinterpret_cast<sockaddr_in*>(&address);
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&address);
    // The address is tried as IPv4 first, then as IPv6; host names are refused.
    if (::inet_pton(AF_INET, endpoint_.address.c_str(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(static_cast<std::uint16_t>(endpoint_.port));
        length = sizeof *v4;
    } else if (::inet_pton(AF_INET6, endpoint_.address.c_str(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(static_cast<std::uint16_t>(endpoint_.port));
        length = sizeof *v6;
    } else {
        return fail("\"" + endpoint_.address + "\" is no IPv4 or IPv6 address", 0);
    }
    listener_ = ::socket(address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listener_ < 0)
        return fail("cannot make a socket", errno);
    // SO_REUSEADDR lets a restart bind the port while connections of an earlier run linger in
    // TIME_WAIT; if setting it fails, that is ignored.
    const int one = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (::bind(listener_, reinterpret_cast<const sockaddr*>(&address), length) != 0)
        return fail("cannot listen on " + device(), errno);
    if (::listen(listener_, 4) != 0)
        return fail("cannot listen", errno);
    sockaddr_storage bound{};
    socklen_t boundLength = sizeof bound;
    // Reading back the bound port makes port 0 report the port the system chose.
    if (::getsockname(listener_, reinterpret_cast<sockaddr*>(&bound), &boundLength) != 0)
        return fail("cannot name the socket", errno);
    port_ = ntohs(bound.ss_family == AF_INET ? reinterpret_cast<sockaddr_in*>(&bound)->sin_port
                                             : reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port);
    // The pipe wakes ppoll in serve(); it is non-blocking so that stop()'s write cannot block.
    if (::pipe2(stopPipe_, O_CLOEXEC | O_NONBLOCK) != 0)
        return fail("cannot create a pipe", errno);
    if (!terminal_.tracing())
        return fail("cannot open the trace file", 0);
    // Cleared so that a simulator that was stopped can be started again.
    stopping_ = false;
    thread_ = std::thread([this] { serve(); });
    return true;
}

void TcpSimulator::stop()
{
    if (thread_.joinable()) {
        // The flag is set before the wake-up byte is written, so the loop sees it whichever check
        // runs first. The descriptors are closed only after the join, once serve() no longer uses
        // them.
        stopping_ = true;
        const char c = 0;
        [[maybe_unused]] ssize_t n = ::write(stopPipe_[1], &c, 1);
        thread_.join();
    }
    closeAll();
}

void TcpSimulator::closeAll()
{
    for (int* fd : {&client_, &listener_, &stopPipe_[0], &stopPipe_[1]}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}

void TcpSimulator::dropClient()
{
    ::close(client_);
    client_ = -1;
    unwritten_.clear();
    line_.reset(Clock::now());
}

void TcpSimulator::acceptClient()
{
    const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    // A failed accept, for instance when the connection is already gone, is ignored until the next
    // POLLIN.
    if (fd < 0)
        return;
    if (client_ >= 0) {
        // The line is another client's: this one is turned away. Counted before the close,
        // so that whoever sees the connection end already sees it counted.
        ++turnedAway_;
        ::close(fd);
        return;
    }
    // Without Nagle, small replies go out at once instead of waiting to be merged.
    const int noDelay = endpoint_.nagle ? 0 : 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
    client_ = fd;
    ++accepted_;
    // Counters and queues start afresh for each client. With RFC 2217, the server's opening
    // negotiation is queued ahead of any terminal byte.
    received_ = 0;
    line_.reset(Clock::now());
    unwritten_.clear();
    if (endpoint_.rfc2217) {
        decoder_ = hl::TelnetDecoder();
        session_ = Rfc2217Server(endpoint_.modemReplies);
        unwritten_ = session_.start();
        std::lock_guard<std::mutex> lock(settingsMutex_);
        settings_ = session_.settings();
    }
}

bool TcpSimulator::receive()
{
    std::uint8_t buffer[512];
    const ssize_t n = ::recv(client_, buffer, sizeof buffer, 0);
    // A byte starts on the wire when the server has it.
    const Clock::time_point handedOver = Clock::now();
    // A read that would block or was interrupted keeps the client; 0 means the PC closed the
    // connection.
    if (n < 0)
        return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
    if (n == 0)
        return false;
    std::vector<std::uint8_t> data;
    if (endpoint_.rfc2217) {
        std::vector<hl::TelnetCommand> commands;
        decoder_.feed(buffer, static_cast<std::size_t>(n), &data, &commands);
        // Answers to commands go straight to unwritten_ without pacing, while data bytes go
        // through the line.
        for (const hl::TelnetCommand& command : commands)
            session_.take(command, &unwritten_);
        std::lock_guard<std::mutex> lock(settingsMutex_);
        settings_ = session_.settings();
        if (!session_.carriesTerminal())
            data.clear(); // garbage on the terminal's side: nothing it answers
    } else {
        data.assign(buffer, buffer + n);
    }
    // A negative hangUpAfter never hangs up. Otherwise, a chunk that would pass the limit ends the
    // connection without handing any of it over: with a limit of 10, 8 bytes received and 5
    // arriving, those 5 are dropped together with the client.
    if (endpoint_.hangUpAfter >= 0 && received_ + static_cast<long>(data.size()) > endpoint_.hangUpAfter)
        return false;
    received_ += static_cast<long>(data.size());
    line_.handOver(data.data(), data.size(), handedOver);
    return true;
}

bool TcpSimulator::writePending()
{
    std::size_t done = 0;
    while (done < unwritten_.size()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error instead of SIGPIPE.
        const ssize_t n = ::send(client_, unwritten_.data() + done, unwritten_.size() - done, MSG_NOSIGNAL);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break; // the rest waits for POLLOUT
        // A send that returns 0, or any other error, counts as a failed line.
        return false;
    }
    // Only the bytes that were sent are removed; the rest stays for the next round.
    unwritten_.erase(unwritten_.begin(), unwritten_.begin() + static_cast<std::ptrdiff_t>(done));
    return true;
}

void TcpSimulator::serve()
{
    // Byte times at 9600 baud are about 1 ms; the default timer slack of 50 us would make
    // every deadline late by that much.
    ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    while (!stopping_) {
        // Due bytes are collected before each wait, so each is written at its deadline. With RFC
        // 2217 they are escaped, so that a data byte 0xFF is not read as a Telnet command.
        if (client_ >= 0) {
            std::vector<std::uint8_t> due;
            line_.advance(Clock::now(), &due);
            if (endpoint_.rfc2217)
                due = hl::TelnetEscape(due.data(), due.size());
            unwritten_.insert(unwritten_.end(), due.begin(), due.end());
            if (!writePending()) {
                dropClient();
                continue;
            }
        }
        const Clock::time_point next = client_ >= 0 ? line_.nextDeadline() : Clock::time_point::max();
        // POLLOUT is asked for only while bytes wait; otherwise a writable socket would wake ppoll
        // at once every time. Without a client, client_ is -1, and ppoll skips that entry.
        const short clientEvents = static_cast<short>(POLLIN | (unwritten_.empty() ? 0 : POLLOUT));
        pollfd fds[3] = {{listener_, POLLIN, 0}, {client_, clientEvents, 0}, {stopPipe_[0], POLLIN, 0}};
        timespec timeout{};
        timespec* wait = PacedLine::WaitBefore(next, &timeout);
        const int ready = ::ppoll(fds, 3, wait, nullptr);
        // Any error except EINTR ends the serving thread.
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // The stop pipe is checked before the client, so stop() wins over pending data.
        if (fds[2].revents)
            return;
        // The client is handled before accepting. A connection that waits while the client is
        // dropped in this round can therefore take the line at once.
        if (client_ >= 0 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) && !receive())
            dropClient();
        if (fds[0].revents & POLLIN)
            acceptClient();
    }
}

} // namespace hlsim
