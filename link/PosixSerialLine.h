#pragma once
// The serial port on Linux through termios.
//
// Open: exclusive (flock, which holds against root too, plus TIOCEXCL), 9600 8N1, raw, no
// flow control, DTR raised before RTS, a USB-serial adapter's latency lowered where it
// can be (AdapterLatency), both queues flushed. Close: the settings found at the open are
// restored. Read: returns when the count is complete or when the total read time-out has
// passed since the call, with what arrived (see SerialLine::read). Drain: the input queue
// flushed.
#include "link/OpenError.h"
#include "link/SerialLine.h"

#include <chrono>
#include <memory>
#include <string>
#include <termios.h>

namespace hl {

// The system calls the port uses, replaceable so that tests can make any step refuse.
struct SerialSysCalls {
    int (*open)(const char* path, int flags);
    int (*close)(int fd);
    int (*flock)(int fd, int operation);
    int (*ioctl)(int fd, unsigned long request, void* arg);
    int (*tcgetattr)(int fd, termios* t);
    int (*tcsetattr)(int fd, int actions, const termios* t);
    static const SerialSysCalls& System();
};

class PosixSerialLine final : public SerialLine {
public:
    // Opens and configures `path`. On failure returns null with no descriptor left open
    // and, if `error` is given, the reason.
    static std::unique_ptr<PosixSerialLine> open(const std::string& path, std::chrono::milliseconds readTimeout,
                                                 OpenError* error = nullptr,
                                                 const SerialSysCalls& sys = SerialSysCalls::System());
    ~PosixSerialLine() override;

    TransferCode write(const std::uint8_t* bytes, int count) override;
    TransferCode read(std::uint8_t* bytes, int count, int* got) override;
    int systemError() const override { return systemError_; }
    // Flushes the input queue (tcflush). A device without one (no terminal) has nothing to drop.
    TransferCode drainInput() override;

    PosixSerialLine(const PosixSerialLine&) = delete;
    PosixSerialLine& operator=(const PosixSerialLine&) = delete;

private:
    PosixSerialLine(int fd, std::chrono::milliseconds readTimeout, const termios& saved, const SerialSysCalls& sys);
    int fd_;
    std::chrono::milliseconds readTimeout_;
    termios saved_;
    const SerialSysCalls& sys_;
    int systemError_ = 0;

    // Keeps `error` as the line's system error unless one is kept already.
    TransferCode fail(int error);
};

} // namespace hl
