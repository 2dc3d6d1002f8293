#include "link/AdapterLatency.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace hl {

namespace {

// The low-latency flag, asked for and read back: a driver may accept the call and ignore it.
bool requestLowLatency(int fd, const SerialSysCalls& sys)
{
    serial_struct serial{};
    if (sys.ioctl(fd, TIOCGSERIAL, &serial) != 0)
        return false;
    if (!(serial.flags & ASYNC_LOW_LATENCY)) {
        serial.flags |= ASYNC_LOW_LATENCY;
        if (sys.ioctl(fd, TIOCSSERIAL, &serial) != 0)
            return false;
        serial_struct check{};
        if (sys.ioctl(fd, TIOCGSERIAL, &check) != 0)
            return false;
        serial = check;
    }
    return (serial.flags & ASYNC_LOW_LATENCY) != 0;
}

// The timer in milliseconds, or -1 when the file is missing or holds no number.
int readTimer(const std::string& path, const SerialSysCalls& sys)
{
    const int fd = sys.open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    char text[16] = {};
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    sys.close(fd);
    if (n <= 0)
        return -1;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || value < 0 || value > 255)
        return -1;
    return static_cast<int>(value);
}

bool writeTimer(const std::string& path, int ms, const SerialSysCalls& sys)
{
    const int fd = sys.open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char text[8];
    const int length = std::snprintf(text, sizeof text, "%d\n", ms);
    const bool written = ::write(fd, text, static_cast<std::size_t>(length)) == length;
    return sys.close(fd) == 0 && written;
}

} // namespace

std::string AdapterLatency::TimerPath(int fd, const std::string& sysRoot)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode))
        return {};
    // The tty's "device" is the adapter's port, which carries the timer (ftdi_sio).
    return sysRoot + "/dev/char/" + std::to_string(major(st.st_rdev)) + ":" + std::to_string(minor(st.st_rdev)) +
           "/device/latency_timer";
}

AdapterLatency::Result AdapterLatency::Lower(int fd, const SerialSysCalls& sys, const std::string& sysRoot)
{
    const bool requested = requestLowLatency(fd, sys);
    const std::string path = TimerPath(fd, sysRoot);
    int timer = path.empty() ? -1 : readTimer(path, sys);
    if (timer < 0)
        return {requested ? Outcome::LowLatency : Outcome::NoTimer, -1};
    if (timer <= 1)
        return {Outcome::LowLatency, timer};
    // The request did not reach the timer (or was refused): set it directly where we may.
    if (writeTimer(path, 1, sys))
        timer = readTimer(path, sys);
    return {timer >= 0 && timer <= 1 ? Outcome::TimerLowered : Outcome::TimerKept, timer};
}

} // namespace hl
