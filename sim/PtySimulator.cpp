#include "sim/PtySimulator.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace hlsim {

namespace {
// How long the serving thread waits before it tries a line again that reported an error.
constexpr int kPollSliceMs = 50;
// How often a set exclusive-use flag is checked for a client that has gone. An open or close
// of the line wakes the check at once, but a client's lock goes only just after its close is
// signalled. Without the watch on opens and closes the check runs at this pace all the time.
constexpr int kReleaseCheckMs = 5;
} // namespace

PtySimulator::PtySimulator(Config config)
    : terminal_(config),
      baud_(config.baud),
      linkPath_(config.linkPath),
      traceWanted_(!config.traceFile.empty()),
      adapterLatency_(std::max(config.adapterLatencyMs, 0)),
      line_(terminal_, PacedLine::ByteTime(config.baud), adapterLatency_)
{
}

PtySimulator::~PtySimulator() { stop(); }

TerminalSimulator& PtySimulator::terminal() { return terminal_; }

std::string PtySimulator::devicePath() const { return linkPath_.empty() ? slavePath_ : linkPath_; }

bool PtySimulator::start(std::string* error)
{
    auto fail = [&](const std::string& what, int err) {
        if (error)
            *error = what + (err ? std::string(": ") + std::strerror(err) : std::string());
        closeAll();
        return false;
    };
    if (thread_.joinable())
        return fail("the simulator is already running", 0);
    if (traceWanted_ && !terminal_.tracing())
        return fail("cannot open the trace file", 0);

    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0)
        return fail("cannot open a pseudo-terminal", errno);
    if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
        return fail("cannot unlock the pseudo-terminal", errno);
    char name[256];
    if (::ptsname_r(master_, name, sizeof name) != 0)
        return fail("cannot name the pseudo-terminal", errno);
    slavePath_ = name;

    slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave_ < 0)
        return fail("cannot open " + slavePath_, errno);
    termios t{};
    if (::tcgetattr(slave_, &t) != 0)
        return fail("cannot read the line settings", errno);
    // Raw both ways: no byte of the protocol (0A, 0D, 11, 13 among them) may be translated
    // or taken for flow control.
    ::cfmakeraw(&t);
    t.c_cflag |= CLOCAL | CREAD;
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    ::cfsetispeed(&t, B9600);
    ::cfsetospeed(&t, B9600);
    if (::tcsetattr(slave_, TCSANOW, &t) != 0)
        return fail("cannot set the line settings", errno);
    const int flags = ::fcntl(master_, F_GETFL);
    if (flags < 0 || ::fcntl(master_, F_SETFL, flags | O_NONBLOCK) != 0)
        return fail("cannot make the pseudo-terminal non-blocking", errno);
    ::tcflush(slave_, TCIOFLUSH);
    ::tcflush(master_, TCIOFLUSH);

    if (::pipe2(stopPipe_, O_CLOEXEC | O_NONBLOCK) != 0)
        return fail("cannot create a pipe", errno);
    lineWatch_ = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (lineWatch_ >= 0 && ::inotify_add_watch(lineWatch_, name, IN_OPEN | IN_CLOSE_WRITE | IN_CLOSE_NOWRITE) < 0) {
        ::close(lineWatch_);
        lineWatch_ = -1;
    }

    if (!linkPath_.empty()) {
        // Only a symbolic link is ever replaced: a file or device at that path is kept.
        struct stat st {};
        if (::lstat(linkPath_.c_str(), &st) == 0) {
            if (!S_ISLNK(st.st_mode))
                return fail(linkPath_ + " exists and is no symbolic link", 0);
            if (::unlink(linkPath_.c_str()) != 0)
                return fail("cannot replace " + linkPath_, errno);
        }
        if (::symlink(slavePath_.c_str(), linkPath_.c_str()) != 0)
            return fail("cannot create the link " + linkPath_, errno);
        linked_ = true;
    }

    stopping_ = false;
    line_.reset(Clock::now());
    unwritten_.clear();
    thread_ = std::thread([this] { serve(); });
    releaser_ = std::thread([this] { releaseAbandonedLines(); });
    return true;
}

void PtySimulator::stop()
{
    if (thread_.joinable()) {
        stopping_ = true;
        const char c = 0;
        [[maybe_unused]] ssize_t n = ::write(stopPipe_[1], &c, 1);
        thread_.join();
        releaser_.join();
    }
    closeAll();
}

void PtySimulator::closeAll()
{
    if (linked_) {
        // Remove the link only while it still points at this simulator's device.
        char target[256];
        const ssize_t n = ::readlink(linkPath_.c_str(), target, sizeof target - 1);
        if (n >= 0 && std::string(target, static_cast<std::size_t>(n)) == slavePath_)
            ::unlink(linkPath_.c_str());
        linked_ = false;
    }
    for (int* fd : {&master_, &slave_, &stopPipe_[0], &stopPipe_[1], &lineWatch_}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}

void PtySimulator::serve()
{
    // Byte times at 9600 baud are about 1 ms; the default timer slack of 50 us would make
    // every deadline late by that much.
    ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);

    std::uint8_t buffer[512];
    bool lineDown = false; // the master reported an error: back off instead of spinning
    while (!stopping_) {
        if (!advance(Clock::now()))
            return;
        Clock::time_point next = nextDeadline();
        {
            std::lock_guard lock(quietMutex_);
            nothingOnTheWay_ = next == Clock::time_point::max() && unwritten_.empty();
        }
        if (lineDown)
            next = std::min(next, Clock::now() + std::chrono::milliseconds(kPollSliceMs));
        const short masterEvents = static_cast<short>(POLLIN | (unwritten_.empty() ? 0 : POLLOUT));
        pollfd fds[2] = {{lineDown ? -1 : master_, masterEvents, 0}, {stopPipe_[0], POLLIN, 0}};
        timespec timeout{};
        timespec* wait = PacedLine::WaitBefore(next, &timeout);
        const int ready = ::ppoll(fds, 2, wait, nullptr);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[1].revents)
            return;
        if (fds[0].revents & POLLNVAL)
            return;
        lineDown = false;
        if (!(fds[0].revents & (POLLIN | POLLHUP | POLLERR)))
            continue;
        ssize_t n = 0;
        {
            std::lock_guard lock(quietMutex_);
            n = ::read(master_, buffer, sizeof buffer);
            if (n > 0)
                nothingOnTheWay_ = false;
        }
        // A byte starts on the wire when the PC has handed it over, which is when it can be
        // read here; the next byte follows once this one has left.
        const Clock::time_point handedOver = Clock::now();
        if (n < 0) {
            // EIO: nobody holds the slave, which cannot happen while we keep ours open.
            lineDown = errno != EAGAIN && errno != EINTR;
            continue;
        }
        line_.handOver(buffer, static_cast<std::size_t>(n), handedOver);
    }
}

bool PtySimulator::quiet() const
{
    std::lock_guard lock(quietMutex_);
    int queued = 0;
    return nothingOnTheWay_ && master_ >= 0 && ::ioctl(master_, FIONREAD, &queued) == 0 && queued == 0;
}

bool PtySimulator::exclusive() const
{
    int set = 0;
    return ::ioctl(slave_, TIOCGEXCL, &set) == 0 && set != 0;
}

void PtySimulator::releaseAbandonedLines()
{
    while (!stopping_) {
        const int timeout = (lineWatch_ < 0 || exclusive()) ? kReleaseCheckMs : -1;
        pollfd fds[2] = {{lineWatch_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
        if (::poll(fds, 2, timeout) < 0 && errno != EINTR)
            return;
        if (fds[1].revents)
            return;
        if (fds[0].revents & POLLIN) {
            char events[4096];
            while (::read(lineWatch_, events, sizeof events) > 0) {
            }
        }
        releaseAbandonedLine();
    }
}

void PtySimulator::releaseAbandonedLine()
{
    // A client sets the flag only while it holds the lock, so a free lock with the flag set
    // means that the client ended without clearing it.
    if (!exclusive() || ::flock(slave_, LOCK_EX | LOCK_NB) != 0)
        return;
    ::ioctl(slave_, TIOCNXCL, nullptr);
    ::flock(slave_, LOCK_UN);
}

bool PtySimulator::advance(Clock::time_point now)
{
    line_.advance(now, &unwritten_);
    return writePending();
}

PtySimulator::Clock::time_point PtySimulator::nextDeadline() const { return line_.nextDeadline(); }

bool PtySimulator::writePending()
{
    std::size_t done = 0;
    while (done < unwritten_.size()) {
        const ssize_t n = ::write(master_, unwritten_.data() + done, unwritten_.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN)
            break; // the PC's input queue is full: the rest waits for POLLOUT
        return false;
    }
    unwritten_.erase(unwritten_.begin(), unwritten_.begin() + static_cast<std::ptrdiff_t>(done));
    return true;
}

} // namespace hlsim
