#include "WaitUntil.h"
#include "link/PosixSerialLine.h"
#include "link/TerminalLink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <atomic>
#include <memory>
#include <string>
#include <poll.h>
#include <thread>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

using namespace hl;

namespace {

// A bare pseudo-terminal: the test writes the device's side on the master.
class PosixSerialLineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        ASSERT_GE(master_, 0);
        ASSERT_EQ(::grantpt(master_), 0);
        ASSERT_EQ(::unlockpt(master_), 0);
        char name[256];
        ASSERT_EQ(::ptsname_r(master_, name, sizeof name), 0);
        line_ = PosixSerialLine::open(name, std::chrono::milliseconds(100));
        ASSERT_NE(line_, nullptr);
    }
    void TearDown() override
    {
        line_.reset();
        if (master_ >= 0)
            ::close(master_);
    }
    void send(const std::uint8_t* bytes, int count)
    {
        ASSERT_EQ(::write(master_, bytes, static_cast<std::size_t>(count)), count);
    }
    // The line's own descriptor: the one of this process that names the device side.
    int lineFd() const
    {
        char name[256];
        if (::ptsname_r(master_, name, sizeof name) != 0)
            return -1;
        for (int fd = 3; fd < 1024; ++fd) {
            char target[256] = {};
            const std::string link = "/proc/self/fd/" + std::to_string(fd);
            const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
            if (n > 0 && std::string(target) == name)
                return fd;
        }
        return -1;
    }
    // Waits until `count` bytes sent have come through the pseudo-terminal to the line: the
    // kernel hands them on in a worker of its own, which a loaded machine may run late.
    void waitQueued(int count) const
    {
        const int fd = lineFd();
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(hltest::WaitUntil([&] {
            int queued = 0;
            return ::ioctl(fd, FIONREAD, &queued) == 0 && queued >= count;
        }));
    }

    int master_ = -1;
    std::unique_ptr<PosixSerialLine> line_;
};

TEST_F(PosixSerialLineTest, ReadTakesQueuedBytesAndReturnsTheShortCountAfterTheTimeOut)
{
    const std::uint8_t bytes[] = {0x0A, 0x0D, 0x11, 0x13, 0xFF};
    send(bytes, 5);
    waitQueued(5);
    std::uint8_t got[8] = {};
    int n = -1;
    ASSERT_EQ(line_->read(got, 3, &n), TR_DONE);
    EXPECT_EQ(n, 3);
    ASSERT_EQ(line_->read(got + 3, 5, &n), TR_DONE); // two left: the time-out ends the read
    EXPECT_EQ(n, 2);
    EXPECT_TRUE(std::equal(bytes, bytes + 5, got));
    ASSERT_EQ(line_->read(got, 1, &n), TR_DONE);
    EXPECT_EQ(n, 0);
}

TEST_F(PosixSerialLineTest, ReadFailsWhenTheDeviceGoesAway)
{
    ::close(master_);
    master_ = -1;
    std::uint8_t got[4];
    int n = -1;
    EXPECT_EQ(line_->read(got, 4, &n), TR_LINE_ERROR);
    EXPECT_EQ(n, 0);
    // A hang-up comes without an error of the system's.
    EXPECT_EQ(line_->systemError(), 0);
}

// A read the system refuses: its error is kept for the user and the field report. The line's
// descriptor is made to name a directory, whose read fails with EISDIR.
TEST_F(PosixSerialLineTest, AFailedReadKeepsTheSystemsError)
{
    const int fd = lineFd();
    ASSERT_GE(fd, 0);
    const int directory = ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(directory, 0);
    ASSERT_EQ(::dup2(directory, fd), fd);
    ::close(directory);
    std::uint8_t got[4];
    int n = -1;
    EXPECT_EQ(line_->read(got, 4, &n), TR_LINE_ERROR);
    EXPECT_EQ(line_->systemError(), EISDIR);
    // The first error stays: a later failure does not replace it.
    EXPECT_EQ(line_->write(got, 1), TR_LINE_ERROR);
    EXPECT_EQ(line_->systemError(), EISDIR);
}

// Bytes that came after an earlier request (an answer too late for its read) are dropped
// before each wake-up attempt, so that they never make the next attempt's answer too long.
TEST_F(PosixSerialLineTest, StaleBytesAreDrainedBeforeEveryWakeUp)
{
    // Three answers to earlier wake-ups, come late: each attempt would take one byte of them
    // with its own answer, and none would ever read 4 bytes.
    const std::uint8_t stale[] = {0x55, 0x01, 0x04, 0x55, 0x55, 0x01, 0x04, 0x55, 0x55, 0x01, 0x04, 0x55};
    send(stale, 12);
    waitQueued(12);
    // The terminal answers every wake-up with 4 bytes.
    std::atomic<bool> stop{false};
    std::thread terminal([&] {
        while (!stop) {
            pollfd p{master_, POLLIN, 0};
            std::uint8_t byte = 0;
            if (::poll(&p, 1, 10) > 0 && ::read(master_, &byte, 1) == 1 && byte == 0x0A) {
                const std::uint8_t answer[] = {0x55, 0x01, 0x04, 0x55};
                send(answer, 4);
            }
        }
    });
    TerminalLink link(LinkProfile::Setup());
    link.port = std::move(line_);
    std::uint8_t major = 0, minor = 0;
    EXPECT_EQ(WakeTerminal(link, &major, &minor), TR_DONE);
    EXPECT_EQ(major, 1);
    EXPECT_EQ(minor, 4);
    stop = true;
    terminal.join();
}

} // namespace
