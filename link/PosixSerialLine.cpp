#include "link/PosixSerialLine.h"

#include "link/AdapterLatency.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace hl {

namespace {
int sysOpen(const char* path, int flags) { return ::open(path, flags); }
int sysClose(int fd) { return ::close(fd); }
int sysFlock(int fd, int operation) { return ::flock(fd, operation); }
int sysIoctl(int fd, unsigned long request, void* arg) { return ::ioctl(fd, request, arg); }
int sysTcgetattr(int fd, termios* t) { return ::tcgetattr(fd, t); }
int sysTcsetattr(int fd, int actions, const termios* t) { return ::tcsetattr(fd, actions, t); }

// A pseudo-terminal has no modem lines and refuses their ioctls with ENOTTY (and some
// drivers with EINVAL): that refusal, and only that, is no error.
bool modemLineRefusalAccepted(int error) { return error == ENOTTY || error == EINVAL; }
} // namespace

const SerialSysCalls& SerialSysCalls::System()
{
    static const SerialSysCalls calls{sysOpen, sysClose, sysFlock, sysIoctl, sysTcgetattr, sysTcsetattr};
    return calls;
}

std::unique_ptr<PosixSerialLine> PosixSerialLine::open(const std::string& path, std::chrono::milliseconds readTimeout,
                                                       OpenError* error, const SerialSysCalls& sys)
{
    termios saved{};
    bool configured = false;
    auto fail = [&](OpenError why, int fd) -> std::unique_ptr<PosixSerialLine> {
        if (configured)
            sys.tcsetattr(fd, TCSANOW, &saved);
        if (fd >= 0) {
            sys.ioctl(fd, TIOCNXCL, nullptr);
            sys.close(fd); // also releases the lock
        }
        if (error)
            *error = why;
        return nullptr;
    };

    const int fd = sys.open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int why = errno;
        return fail(why == EBUSY                     ? OpenError::InUse
                    : why == EACCES || why == EPERM ? OpenError::NoPermission
                                                    : OpenError::Missing,
                    -1);
    }
    // Exclusive for everybody, root included: TIOCEXCL alone does not hold against root.
    if (sys.flock(fd, LOCK_EX | LOCK_NB) != 0)
        return fail(errno == EWOULDBLOCK ? OpenError::InUse : OpenError::Refused, fd);
    if (sys.ioctl(fd, TIOCEXCL, nullptr) != 0)
        return fail(OpenError::Refused, fd);

    if (sys.tcgetattr(fd, &saved) != 0)
        return fail(OpenError::Refused, fd);
    termios t = saved;
    cfmakeraw(&t);
    t.c_cflag &= ~(CSTOPB | PARENB | CRTSCTS | CSIZE);
    t.c_cflag |= CS8 | CREAD | CLOCAL;
    t.c_iflag &= ~(IXON | IXOFF | IXANY);
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    cfsetispeed(&t, B9600);
    cfsetospeed(&t, B9600);
    if (sys.tcsetattr(fd, TCSANOW, &t) != 0)
        return fail(OpenError::Refused, fd);
    configured = true;

    // DTR first, then RTS.
    for (int line : {TIOCM_DTR, TIOCM_RTS}) {
        int bits = line;
        if (sys.ioctl(fd, TIOCMBIS, &bits) != 0 && !modemLineRefusalAccepted(errno))
            return fail(OpenError::Refused, fd);
    }

    // USB-serial adapters otherwise hold every echoed byte for up to 16 ms. Where this
    // fails the line still works, only slowly; the link warns when it measures that.
    AdapterLatency::Lower(fd, sys);

    // Bytes left over from an earlier transaction must not be taken for answers.
    ::tcflush(fd, TCIOFLUSH);
    if (error)
        *error = OpenError::None;
    return std::unique_ptr<PosixSerialLine>(new PosixSerialLine(fd, readTimeout, saved, sys));
}

PosixSerialLine::PosixSerialLine(int fd, std::chrono::milliseconds readTimeout, const termios& saved,
                                 const SerialSysCalls& sys)
    : fd_(fd), readTimeout_(readTimeout), saved_(saved), sys_(sys)
{
}

PosixSerialLine::~PosixSerialLine()
{
    // A device that was no serial line at all (a console named by mistake) is not left raw
    // at 9600 baud. At once, not after draining: a peer that stopped reading must not hold
    // the close.
    sys_.tcsetattr(fd_, TCSANOW, &saved_);
    sys_.ioctl(fd_, TIOCNXCL, nullptr);
    sys_.close(fd_);
}

TransferCode PosixSerialLine::fail(int error)
{
    if (systemError_ == 0)
        systemError_ = error;
    return TR_LINE_ERROR;
}

TransferCode PosixSerialLine::write(const std::uint8_t* bytes, int count)
{
    int done = 0;
    while (done < count) {
        const ssize_t n = ::write(fd_, bytes + done, static_cast<std::size_t>(count - done));
        if (n > 0) {
            done += static_cast<int>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN) {
            pollfd p{fd_, POLLOUT, 0};
            const int ready = ::poll(&p, 1, static_cast<int>(readTimeout_.count()));
            if (ready < 0)
                return fail(errno);
            if (ready == 0)
                return TR_LINE_ERROR; // the line takes nothing: no system error
            continue;
        }
        return n < 0 ? fail(errno) : TR_LINE_ERROR;
    }
    return TR_DONE;
}

TransferCode PosixSerialLine::drainInput()
{
    if (::tcflush(fd_, TCIFLUSH) == 0 || errno == ENOTTY || errno == EINVAL)
        return TR_DONE;
    return TR_LINE_ERROR;
}

TransferCode PosixSerialLine::read(std::uint8_t* bytes, int count, int* got)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + readTimeout_;
    *got = 0;
    bool hungUp = false;
    while (*got < count) {
        // What has arrived already is taken without a wait; only an empty queue waits. With
        // VMIN and VTIME zero an empty queue reads as 0 bytes, and so does a line that hung up.
        const ssize_t n = ::read(fd_, bytes + *got, static_cast<std::size_t>(count - *got));
        if (n > 0) {
            *got += static_cast<int>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return fail(errno); // the device went away, with the system's word for why
        if (hungUp)
            return TR_LINE_ERROR;
        const auto left = deadline - Clock::now();
        if (left <= Clock::duration::zero())
            break;
        // To the nanosecond: a wait in whole milliseconds would end the read time-out up to
        // a millisecond early.
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
        const timespec wait{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
        pollfd p{fd_, POLLIN, 0};
        const int ready = ::ppoll(&p, 1, &wait, nullptr);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno);
        }
        if (ready == 0)
            break;
        if (p.revents & (POLLERR | POLLNVAL))
            return TR_LINE_ERROR;
        hungUp = (p.revents & POLLHUP) != 0; // what is still queued is read first
    }
    return TR_DONE;
}

} // namespace hl
