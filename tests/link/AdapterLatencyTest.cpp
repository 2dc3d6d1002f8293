/*
 * Drives AdapterLatency::Lower against a scripted driver: fakeIoctl and fakeOpen replace the ioctl
 * and open entries of a SerialSysCalls table and read the shared g_driver and g_timerPath, which
 * each case sets before the call. SetUp opens /dev/null as the port and has TimerPath name where
 * its latency timer file lives under the temporary directory, so makeTimer and timer() can create
 * and read it. The table test checks the outcome, the reported timer value and the file's content
 * after each call, and a second test runs the real system calls on a pseudo-terminal.
 */
#include "link/AdapterLatency.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/serial.h>
#include <string>
#include <sys/ioctl.h>
#include <unistd.h>

using namespace hl;

namespace {

// A driver as the test wants it: whether it knows the low-latency request, whether it
// accepts it, and whether the flag then sticks; and whether the timer file may be written.
struct Driver {
    bool knowsRequest = true;
    bool acceptsRequest = true;
    bool flagSticks = true;
    bool timerWritable = true;
    int flags = 0;
};
Driver g_driver;
std::string g_timerPath;

// An unknown request fails with ENOTTY. TIOCGSERIAL reports g_driver.flags in an otherwise zeroed
// struct. TIOCSSERIAL keeps the caller's flags only when flagSticks is set, so a later read shows
// whether the flag took.
int fakeIoctl(int, unsigned long request, void* arg)
{
    if (!g_driver.knowsRequest) {
        errno = ENOTTY;
        return -1;
    }
    auto* serial = static_cast<serial_struct*>(arg);
    if (request == TIOCGSERIAL) {
        std::memset(serial, 0, sizeof *serial);
        serial->flags = g_driver.flags;
        return 0;
    }
    if (request == TIOCSSERIAL) {
        if (!g_driver.acceptsRequest) {
            errno = EPERM;
            return -1;
        }
        if (g_driver.flagSticks)
            g_driver.flags = serial->flags;
        return 0;
    }
    errno = EINVAL;
    return -1;
}

// Only an open for writing of the timer file is refused, and only when timerWritable is false, so
// timer() can still read it back.
int fakeOpen(const char* path, int flags)
{
    if (path == g_timerPath && (flags & O_ACCMODE) != O_RDONLY && !g_driver.timerWritable) {
        errno = EACCES;
        return -1;
    }
    return ::open(path, flags);
}

class AdapterLatencyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        // Any character device stands in for the adapter's tty; its numbers name its
        // place in the copy of sysfs.
        fd_ = ::open("/dev/null", O_RDWR);
        ASSERT_GE(fd_, 0);
        // fakeOpen compares against this path, so it must be set before any call to lower().
        g_timerPath = AdapterLatency::TimerPath(fd_, dir_.path().toStdString());
        ASSERT_FALSE(g_timerPath.empty());
        sys_ = SerialSysCalls::System();
        sys_.ioctl = fakeIoctl;
        sys_.open = fakeOpen;
    }
    void TearDown() override { ::close(fd_); }

    void makeTimer(const char* content)
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(QString::fromStdString(g_timerPath)).path()));
        QFile f(QString::fromStdString(g_timerPath));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QByteArray timer() const
    {
        QFile f(QString::fromStdString(g_timerPath));
        // "missing" is the content expected where a case leaves no timer file.
        return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray("missing");
    }
    AdapterLatency::Result lower() { return AdapterLatency::Lower(fd_, sys_, dir_.path().toStdString()); }

    QTemporaryDir dir_;
    int fd_ = -1;
    SerialSysCalls sys_{};
};

TEST_F(AdapterLatencyTest, TheRequestIsCheckedAndTheTimerSetWhereItDidNotTake)
{
    using O = AdapterLatency::Outcome;
    struct Case {
        const char* name;
        Driver driver;
        const char* timerBefore; // null: the adapter has no latency timer
        O outcome;
        int timerMs;
        const char* timerAfter;
    };
    // For example, in "request taken but timer still 16" the flag sticks but the file still reads
    // 16, so the expected outcome is TimerLowered and the file ends at 1.
    const Case cases[] = {
        {"driver takes the request, timer follows", {true, true, true, true, 0}, "1", O::LowLatency, 1, "1"},
        {"request refused, timer set", {true, false, true, true, 0}, "16", O::TimerLowered, 1, "1"},
        {"request accepted but ignored, timer set", {true, true, false, true, 0}, "16", O::TimerLowered, 1, "1"},
        {"request taken but timer still 16, timer set", {true, true, true, true, 0}, "16", O::TimerLowered, 1, "1"},
        {"no request, timer not writable", {false, false, false, false, 0}, "16", O::TimerKept, 16, "16"},
        {"timer at 0 already", {false, false, false, false, 0}, "0", O::LowLatency, 0, "0"},
        {"native port: request taken, no timer", {true, true, true, true, 0}, nullptr, O::LowLatency, -1, "missing"},
        {"pseudo-terminal: nothing known", {false, false, false, false, 0}, nullptr, O::NoTimer, -1, "missing"},
        {"flag refused, no timer", {true, false, false, false, 0}, nullptr, O::NoTimer, -1, "missing"},
    };
    for (const Case& c : cases) {
        // A case may leave the file changed or absent, so each case removes it and rebuilds it
        // from timerBefore.
        QFile::remove(QString::fromStdString(g_timerPath));
        if (c.timerBefore)
            makeTimer(c.timerBefore);
        g_driver = c.driver;
        const AdapterLatency::Result r = lower();
        EXPECT_EQ(r.outcome, c.outcome) << c.name;
        EXPECT_EQ(r.timerMs, c.timerMs) << c.name;
        EXPECT_EQ(timer(), QByteArray(c.timerAfter)) << c.name;
        // In "request refused" the flags stay 0, because TIOCSSERIAL returns EPERM before it
        // stores anything.
        if (c.driver.knowsRequest && c.driver.acceptsRequest && c.driver.flagSticks) {
            EXPECT_TRUE(g_driver.flags & ASYNC_LOW_LATENCY) << c.name;
        }
    }
}

TEST_F(AdapterLatencyTest, APseudoTerminalHasNoTimerAndOpensAsBefore)
{
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    // Here no root directory is passed, so Lower looks for the timer in its default location.
    const AdapterLatency::Result r = AdapterLatency::Lower(slave, SerialSysCalls::System());
    EXPECT_EQ(r.outcome, AdapterLatency::Outcome::NoTimer);
    EXPECT_EQ(r.timerMs, -1);
    ::close(slave);
    ::close(master);
}

} // namespace
