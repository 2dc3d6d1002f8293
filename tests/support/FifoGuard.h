#pragma once
// For tests that hand a named pipe to code that must refuse it without waiting: if that code
// opens the pipe for reading and blocks (no writer comes), the guard opens the writing end
// after `seconds` and closes it again, so that the blocked open returns and the test can fail
// instead of hanging. `needed()` tells whether it had to.
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace hltest {

class FifoGuard {
public:
    FifoGuard(std::string fifo, int seconds = 10)
        : fifo_(std::move(fifo)), thread_([this, seconds] {
              const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
              while (!done_ && std::chrono::steady_clock::now() < until)
                  std::this_thread::sleep_for(std::chrono::milliseconds(20));
              // Only with a reader waiting does a non-blocking open for writing succeed.
              while (!done_) {
                  const int fd = ::open(fifo_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                  if (fd >= 0) {
                      needed_ = true;
                      ::close(fd);
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(20));
              }
          })
    {
    }
    ~FifoGuard()
    {
        done_ = true;
        thread_.join();
    }
    FifoGuard(const FifoGuard&) = delete;
    FifoGuard& operator=(const FifoGuard&) = delete;

    // Whether a reader blocked on the pipe until the guard let it go.
    bool needed() const { return needed_; }

private:
    std::string fifo_;
    std::atomic<bool> done_{false};
    std::atomic<bool> needed_{false};
    std::thread thread_;
};

} // namespace hltest
