#include "link/TcpSerialLine.h"

#include "protocol/ServerGreeting.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace hl {

namespace {

using Clock = std::chrono::steady_clock;

int millisecondsUntil(Clock::time_point deadline)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::max<long long>(left, 0));
}

// The machine-wide lock on one server address: an abstract local socket bound to a name
// made of it. Only one socket can hold a name; the system frees it with the process.
// Returns the socket, -1 when another process holds the lock, -2 when no lock can be made.
int lockAddress(const sockaddr* address, socklen_t length)
{
    char host[NI_MAXHOST] = {}, service[NI_MAXSERV] = {};
    if (::getnameinfo(address, length, host, sizeof host, service, sizeof service, NI_NUMERICHOST | NI_NUMERICSERV) != 0)
        return -2;
    const std::string name = std::string("horalux-dere-line:") + host + "/" + service;
    sockaddr_un local{};
    local.sun_family = AF_UNIX;
    const std::size_t size = std::min(name.size(), sizeof local.sun_path - 1);
    std::memcpy(local.sun_path + 1, name.data(), size); // sun_path[0] = 0: abstract
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -2;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&local),
               static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + size)) != 0) {
        const int why = errno;
        ::close(fd);
        return why == EADDRINUSE ? -1 : -2;
    }
    return fd;
}

OpenError connectError(int error)
{
    switch (error) {
    case ECONNREFUSED: return OpenError::ConnectionRefused;
    case ETIMEDOUT: return OpenError::TimedOut;
    case ENETUNREACH:
    case EHOSTUNREACH:
    case ENETDOWN:
    case EHOSTDOWN: return OpenError::Unreachable;
    default: return OpenError::Missing;
    }
}

// Connects a non-blocking socket to `address` by `deadline`. Returns the socket, or -1 with
// the reason in `why`.
int connectTo(const addrinfo& address, Clock::time_point deadline, OpenError* why)
{
    const int fd = ::socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, address.ai_protocol);
    if (fd < 0) {
        *why = OpenError::Missing;
        return -1;
    }
    // Every echoed command byte must leave at once, not wait to be gathered with the next.
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    int error = 0;
    if (::connect(fd, address.ai_addr, address.ai_addrlen) != 0) {
        error = errno;
        if (error == EINPROGRESS) {
            pollfd p{fd, POLLOUT, 0};
            int ready;
            while ((ready = ::poll(&p, 1, millisecondsUntil(deadline))) < 0 && errno == EINTR) {
            }
            socklen_t length = sizeof error;
            if (ready <= 0)
                error = ETIMEDOUT;
            else if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
                error = errno;
        }
    }
    if (error != 0) {
        ::close(fd);
        *why = connectError(error);
        return -1;
    }
    return fd;
}

} // namespace

std::unique_ptr<TcpSerialLine> TcpSerialLine::open(const DeviceAddress& address, std::chrono::milliseconds readTimeout,
                                                   OpenError* error, std::chrono::milliseconds connectTimeout,
                                                   std::string* detail)
{
    std::string words;
    auto fail = [&](OpenError why) -> std::unique_ptr<TcpSerialLine> {
        if (error)
            *error = why;
        if (detail)
            *detail = words;
        return nullptr;
    };
    if (!address.network())
        return fail(OpenError::Invalid);
    const Clock::time_point deadline = Clock::now() + connectTimeout;

    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int resolved = ::getaddrinfo(address.host.c_str(), std::to_string(address.port).c_str(), &hints, &found);
    if (resolved != 0)
        return fail(resolved == EAI_SYSTEM || resolved == EAI_MEMORY ? OpenError::Missing : OpenError::UnknownHost);

    // Each address of the name in turn, as the resolver orders them; the reason of the
    // last one tried is reported.
    OpenError why = OpenError::UnknownHost;
    int socket = -1, lock = -1;
    Clock::duration took{};
    for (const addrinfo* a = found; a && socket < 0; a = a->ai_next) {
        lock = lockAddress(a->ai_addr, a->ai_addrlen);
        if (lock == -1) {
            why = OpenError::InUse;
            continue;
        }
        const Clock::time_point start = Clock::now();
        socket = connectTo(*a, deadline, &why);
        took = Clock::now() - start;
        if (socket < 0 && lock >= 0)
            ::close(lock);
    }
    ::freeaddrinfo(found);
    if (socket < 0)
        return fail(why);

    std::unique_ptr<TcpSerialLine> line(
        new TcpSerialLine(socket, lock, address.kind == DeviceAddress::Kind::Rfc2217, readTimeout));
    line->connectTime_ = took;
    line->openDeadline_ = deadline;
    const OpenError setUp = line->telnet_ ? line->negotiate(deadline, &words) : line->checkNotRefused(deadline, &words);
    if (setUp != OpenError::None)
        return fail(setUp);
    line->openDeadline_ = Clock::time_point::max();
    // Bytes left over from an earlier client must not be taken for answers.
    line->received_.clear();
    words.clear();
    if (error)
        *error = OpenError::None;
    if (detail)
        detail->clear();
    return line;
}

TcpSerialLine::TcpSerialLine(int socket, int lock, bool telnet, std::chrono::milliseconds readTimeout)
    : socket_(socket), lock_(lock), telnet_(telnet), readTimeout_(readTimeout)
{
}

TcpSerialLine::~TcpSerialLine()
{
    ::close(socket_);
    if (lock_ >= 0)
        ::close(lock_);
}

Clock::duration TcpSerialLine::jitterAllowance() const
{
    return std::clamp<Clock::duration>(kJitterRoundTrips * connectTime_, kJitterFloor, kJitterCap);
}

OpenError TcpSerialLine::closedReason(std::string* detail) const
{
    // The terminal never speaks first: text before the close is the server's.
    *detail = ServerText(received_.data(), received_.size());
    return detail->empty() ? OpenError::InUse : OpenError::ServerMessage;
}

OpenError TcpSerialLine::negotiate(Clock::time_point deadline, std::string* detail)
{
    if (!sendAll(session_.start(), deadline))
        return closedReason(detail);
    while (session_.state() == Rfc2217Client::State::Negotiating) {
        if (Clock::now() >= deadline) {
            // A server that never spoke Telnet does not answer at all; one that did has
            // left a setting unconfirmed, which the user is told.
            if (!heardTelnet_)
                return OpenError::TimedOut;
            *detail = session_.unconfirmed();
            return OpenError::Refused;
        }
        if (receive(deadline) < 0)
            return closedReason(detail); // closed: it serves another client, or says why
    }
    if (session_.state() == Rfc2217Client::State::Refused) {
        *detail = session_.unconfirmed();
        return OpenError::Refused;
    }
    // DTR, RTS and the purge: a server whose device has no modem lines leaves them
    // unanswered, which is no error.
    const Clock::time_point grace = std::min(deadline, Clock::now() + kModemReplyWait);
    while (!session_.settled() && Clock::now() < grace) {
        if (receive(grace) < 0)
            return closedReason(detail);
    }
    return OpenError::None;
}

OpenError TcpSerialLine::checkNotRefused(Clock::time_point deadline, std::string* detail)
{
    // A server that refuses a second client (or cannot open its device) does so as soon as
    // it has accepted the connection, so its close arrives about one round trip after the
    // connection was made; a Telnet server's greeting as soon. The terminal never speaks
    // first, so whatever arrives meanwhile is left over, a greeting or the refusal's message.
    const Clock::duration window = std::max<Clock::duration>(2 * connectTime_ + std::chrono::milliseconds(5),
                                                             kGreetingWait);
    const Clock::time_point until = std::min({deadline, Clock::now() + window, Clock::now() + readTimeout_});
    while (Clock::now() < until) {
        const int got = receive(until);
        if (GreetsWithTelnet(received_.data(), received_.size()))
            return OpenError::SpeaksTelnet;
        if (got < 0)
            return closedReason(detail);
    }
    return OpenError::None;
}

bool TcpSerialLine::sendAll(const std::vector<std::uint8_t>& bytes, Clock::time_point deadline)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::send(socket_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{socket_, POLLOUT, 0};
            if (::poll(&p, 1, millisecondsUntil(deadline)) <= 0)
                return false;
            continue;
        }
        return false;
    }
    return true;
}

void TcpSerialLine::keep(const std::uint8_t* bytes, std::size_t count)
{
    const std::size_t room = kMaxReceived - std::min(kMaxReceived, received_.size());
    received_.insert(received_.end(), bytes, bytes + std::min(room, count));
}

int TcpSerialLine::receive(Clock::time_point deadline)
{
    for (;;) {
        pollfd p{socket_, POLLIN, 0};
        const int ready = ::poll(&p, 1, millisecondsUntil(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return -1;
        if (ready == 0)
            return 0;
        std::uint8_t buffer[512];
        const ssize_t n = ::recv(socket_, buffer, sizeof buffer, 0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        if (n <= 0)
            return -1; // closed by the server, or reset
        if (!telnet_) {
            keep(buffer, static_cast<std::size_t>(n));
            return 1;
        }
        std::vector<std::uint8_t> data;
        std::vector<TelnetCommand> commands;
        decoder_.feed(buffer, static_cast<std::size_t>(n), &data, &commands);
        keep(data.data(), data.size());
        heardTelnet_ = heardTelnet_ || !commands.empty();
        std::vector<std::uint8_t> answers;
        for (const TelnetCommand& command : commands)
            session_.take(command, &answers);
        // While opening, its deadline holds for the answers too.
        if (!answers.empty() && !sendAll(answers, std::min(openDeadline_, Clock::now() + readTimeout_)))
            return -1;
        return 1;
    }
}

TransferCode TcpSerialLine::write(const std::uint8_t* bytes, int count)
{
    if (count < 0)
        return TR_LINE_ERROR;
    const std::vector<std::uint8_t> wire = telnet_ ? TelnetEscape(bytes, static_cast<std::size_t>(count))
                                                   : std::vector<std::uint8_t>(bytes, bytes + count);
    return sendAll(wire, Clock::now() + readTimeout_) ? TR_DONE : TR_LINE_ERROR;
}

TransferCode TcpSerialLine::readBy(std::uint8_t* bytes, int count, int* got, Clock::time_point deadline)
{
    *got = 0;
    for (bool last = false;;) {
        const int n = std::min(count - *got, static_cast<int>(received_.size()));
        if (n > 0) {
            std::copy(received_.begin(), received_.begin() + n, bytes + *got);
            received_.erase(received_.begin(), received_.begin() + n);
            *got += n;
        }
        if (*got >= count || last)
            return TR_DONE;
        // Once the deadline has passed, only what is there already is taken.
        last = Clock::now() >= deadline;
        const int came = receive(deadline);
        if (came < 0)
            return TR_LINE_ERROR; // the connection is gone
        if (came == 0)
            last = true;
    }
}

TransferCode TcpSerialLine::read(std::uint8_t* bytes, int count, int* got)
{
    return readBy(bytes, count, got, Clock::now() + readTimeout_);
}

TransferCode TcpSerialLine::readEcho(std::uint8_t* byte, int* got)
{
    return readBy(byte, 1, got, Clock::now() + readTimeout_ + jitterAllowance());
}

TransferCode TcpSerialLine::drainInput()
{
    // What has arrived, without waiting. From a server that never stops sending, a bounded
    // number of pieces: the drain must end.
    constexpr int kPieces = 64;
    for (int piece = 0; piece < kPieces; ++piece) {
        const int came = receive(Clock::now());
        if (came < 0)
            return TR_LINE_ERROR;
        if (came == 0)
            break;
    }
    received_.clear();
    return TR_DONE;
}

} // namespace hl
