#pragma once
// A TCP server on the loopback that plays a script, for servers nobody here wrote: what it
// sends as a client connects (a Telnet greeting, a message before it closes), a flood of
// bytes, and the bytes it sends back for each byte received (a terminal's replies, late).
// One client at a time, served on its own thread until the server is destroyed.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace hltest {

class ScriptedServer {
public:
    using Bytes = std::vector<std::uint8_t>;
    struct Script {
        Bytes greeting;                     // sent as soon as a client is accepted
        bool closeAfterGreeting = false;    // then the connection is closed
        std::chrono::milliseconds flood{0}; // after the greeting: bytes as fast as taken, this long
        std::function<Bytes(std::uint8_t byte)> reply; // sent back for each byte received; may sleep
    };

    explicit ScriptedServer(Script script) : script_(std::move(script))
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof a;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(listener_, 4);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &length);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~ScriptedServer()
    {
        stop_ = true;
        thread_.join();
        ::close(listener_);
    }

    int port() const { return port_; }
    // "tcp://127.0.0.1:PORT" or "rfc2217://127.0.0.1:PORT".
    std::string device(const std::string& scheme) const { return scheme + "://127.0.0.1:" + std::to_string(port_); }
    // Every byte received from clients so far.
    Bytes received() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return received_;
    }

private:
    bool sendAll(int fd, const Bytes& bytes)
    {
        std::size_t done = 0;
        while (done < bytes.size() && !stop_) {
            const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0) {
                done += static_cast<std::size_t>(n);
                continue;
            }
            pollfd p{fd, POLLOUT, 0};
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
                return false;
            ::poll(&p, 1, 20);
        }
        return true;
    }

    void serveClient(int fd)
    {
        if (!sendAll(fd, script_.greeting) || script_.closeAfterGreeting)
            return;
        const auto floodEnd = std::chrono::steady_clock::now() + script_.flood;
        const Bytes chunk(65536, 'x');
        while (!stop_ && std::chrono::steady_clock::now() < floodEnd) {
            const ssize_t n = ::send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
                return;
            if (n < 0) {
                pollfd p{fd, POLLOUT, 0};
                ::poll(&p, 1, 20);
            }
        }
        while (!stop_) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0)
                continue;
            std::uint8_t buffer[512];
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0)
                return;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                received_.insert(received_.end(), buffer, buffer + n);
            }
            for (ssize_t i = 0; i < n && script_.reply; ++i) {
                if (!sendAll(fd, script_.reply(buffer[i])))
                    return;
            }
        }
    }

    void serve()
    {
        while (!stop_) {
            pollfd p{listener_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0)
                continue;
            const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                continue;
            serveClient(fd);
            ::close(fd);
        }
    }

    Script script_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    Bytes received_;
    std::thread thread_;
};

} // namespace hltest
