#include "sim/PtySimulator.h"

#include "protocol/Protocol.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

using namespace hlsim;
using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

namespace {

// The PC's end of the line: a plain raw termios descriptor on the simulator's device.
class Port {
public:
    explicit Port(const std::string& path)
    {
        fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (fd_ < 0)
            return;
        termios t{};
        tcgetattr(fd_, &t);
        cfmakeraw(&t);
        tcsetattr(fd_, TCSANOW, &t);
        tcflush(fd_, TCIOFLUSH);
    }
    ~Port()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool isOpen() const { return fd_ >= 0; }
    void send(const Bytes& bytes) { ASSERT_EQ(::write(fd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }
    // Reads until `count` bytes have come or `timeoutMs` have passed; each read's size is
    // recorded in `chunks`. The time-out is for bytes that never come: those that come wait
    // for the simulator's thread and the kernel's, which a loaded machine runs late.
    Bytes receive(std::size_t count, int timeoutMs = 30000, std::vector<std::size_t>* chunks = nullptr)
    {
        Bytes got;
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        while (got.size() < count) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0)
                break;
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left)) <= 0)
                break;
            std::uint8_t buffer[512];
            const ssize_t n = ::read(fd_, buffer, std::min(sizeof buffer, count - got.size()));
            if (n <= 0)
                continue;
            got.insert(got.end(), buffer, buffer + n);
            if (chunks)
                chunks->push_back(static_cast<std::size_t>(n));
        }
        return got;
    }
    // One command exchange as the PC does it: each byte waits for its echo.
    Bytes exchange(const Bytes& frame, std::size_t answerLength)
    {
        Bytes echoes;
        for (std::uint8_t b : frame) {
            send({b});
            const Bytes echo = receive(1);
            echoes.insert(echoes.end(), echo.begin(), echo.end());
        }
        EXPECT_EQ(echoes, frame);
        return receive(answerLength);
    }

private:
    int fd_ = -1;
};

TEST(PtySimulatorTest, RoundTripThroughTheDevice)
{
    Config config;
    config.versionMajor = 2;
    config.versionMinor = 7;
    PtySimulator sim(config);
    std::string error;
    ASSERT_TRUE(sim.start(&error)) << error;
    Port port(sim.devicePath());
    ASSERT_TRUE(port.isOpen());

    port.send({0x0A});
    EXPECT_EQ(port.receive(4), (Bytes{0x00, 0x02, 0x07, 0x00}));
    EXPECT_EQ(port.receive(1, 300), Bytes{}); // and nothing more
    const Bytes block = port.exchange({0x0E, 0x60, 0x00, 0x5A}, 258);
    ASSERT_EQ(block.size(), 258u);
    EXPECT_EQ(block[0], 0x0E);
    EXPECT_EQ(block[33], 0x5A);
    EXPECT_EQ(block[34], 0x61);
    EXPECT_EQ(hl::CheckAnswerSum(block.data(), 258), 1);
    // Bytes that a terminal line would translate or take for flow control pass unchanged.
    EXPECT_EQ(port.exchange({0x0C, 0x60, 0x0D, 0x65, 0x11}, 2), (Bytes{0x00, 0x00}));
    EXPECT_EQ(port.exchange({0x0C, 0x60, 0x0E, 0x66, 0x13}, 2), (Bytes{0x00, 0x00}));
    EXPECT_EQ(sim.terminal().peek(0x600D), 0x11);
    EXPECT_EQ(sim.terminal().peek(0x600E), 0x13);
    EXPECT_EQ(sim.terminal().frames().size(), 4u);
}

TEST(PtySimulatorTest, DeviceCanBeOpenedAgainAfterClosing)
{
    PtySimulator sim;
    ASSERT_TRUE(sim.start());
    for (int round = 0; round < 3; ++round) {
        Port port(sim.devicePath());
        ASSERT_TRUE(port.isOpen()) << round;
        port.send({0x0A});
        EXPECT_EQ(port.receive(4).size(), 4u) << round;
    }
    EXPECT_EQ(sim.terminal().bytesReceived(), 3u);
}

TEST(PtySimulatorTest, AnswerComesInPiecesWithPauses)
{
    Config config;
    config.faults.pieceSize = 100;
    config.faults.pieceGapMs = 50;
    PtySimulator sim(config);
    ASSERT_TRUE(sim.start());
    Port port(sim.devicePath());
    for (std::uint8_t b : Bytes{0x0E, 0x61, 0x00, 0x5B}) {
        port.send({b});
        EXPECT_EQ(port.receive(1), Bytes{b}); // echoes are never held back
    }
    const auto begin = Clock::now();
    std::vector<std::size_t> chunks;
    const Bytes answer = port.receive(258, 30000, &chunks);
    const auto took = Clock::now() - begin;
    EXPECT_EQ(answer.size(), 258u);
    EXPECT_EQ(hl::CheckAnswerSum(answer.data(), 258), 1);
    for (std::size_t n : chunks)
        EXPECT_LE(n, 100u);
    EXPECT_GE(took, std::chrono::milliseconds(90)); // two pauses between three pieces
}

TEST(PtySimulatorTest, PacedBytesTakeTheirTimeOnTheWire)
{
    // Lower bounds only, each timed from before the PC hands its byte over: a byte is on
    // the wire from then on at the earliest, so no load can make these fail.
    Config config;
    config.baud = 1000; // 10 ms a byte
    PtySimulator sim(config);
    ASSERT_TRUE(sim.start());
    Port port(sim.devicePath());
    // At once after the start, when the simulator has not yet seen any byte.
    auto begin = Clock::now();
    port.send({0x0A});
    EXPECT_EQ(port.receive(4).size(), 4u);
    EXPECT_GE(Clock::now() - begin, std::chrono::milliseconds(50)); // one byte in, four out

    // Every command byte waits for its echo: there and back, two byte times.
    for (std::uint8_t b : Bytes{0x0B, 0x60, 0x00, 0x57}) {
        begin = Clock::now();
        port.send({b});
        EXPECT_EQ(port.receive(1), Bytes{b});
        EXPECT_GE(Clock::now() - begin, std::chrono::milliseconds(20));
    }
    // The answer follows the last echo byte after byte. Timed from before the last command
    // byte was handed over, as a test thread that is late to look must not count as the
    // answer coming early.
    EXPECT_EQ(port.receive(5).size(), 5u);
    EXPECT_GE(Clock::now() - begin, std::chrono::milliseconds(60)); // at most one byte early
}

// Quiet: everything from the PC taken and every reply written, so a next client meets a
// silent line. At 50 baud the wake-up's answer is on the wire for about a second.
TEST(PtySimulatorTest, QuietOnlyOnceTheReplyIsWritten)
{
    Config config;
    config.baud = 50;
    PtySimulator sim(config);
    ASSERT_TRUE(sim.start());
    Port port(sim.devicePath());
    EXPECT_TRUE(sim.quiet());
    port.send({0x0A});
    const auto until = Clock::now() + std::chrono::seconds(20);
    while (sim.terminal().bytesReceived() == 0 && Clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(sim.terminal().bytesReceived(), 1u);
    EXPECT_FALSE(sim.quiet());
    while (!sim.quiet() && Clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(sim.quiet());
    EXPECT_EQ(port.receive(4).size(), 4u); // all of it written
}

TEST(PtySimulatorTest, AdapterLatencyHoldsEveryEchoUntilATick)
{
    Config config;
    config.adapterLatencyMs = 20;
    PtySimulator sim(config);
    ASSERT_TRUE(sim.start());
    Port port(sim.devicePath());
    const auto begin = Clock::now();
    // Each echo comes on a tick, and the next byte is sent after that tick: five echoes
    // span at least four periods.
    for (std::uint8_t b : Bytes{0x0C, 0x60, 0x23, 0x7B, 0x07}) {
        port.send({b});
        EXPECT_EQ(port.receive(1), Bytes{b});
    }
    EXPECT_GE(Clock::now() - begin, std::chrono::milliseconds(80));
    EXPECT_EQ(port.receive(2), (Bytes{0x00, 0x00}));
}

TEST(PtySimulatorTest, LinkPointsAtTheDeviceWhileRunning)
{
    char dir[] = "/tmp/hlsim-link-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string link = std::string(dir) + "/ttyHL";
    // A stale link from an earlier run is replaced.
    ASSERT_EQ(symlink("/nonexistent", link.c_str()), 0);
    Config config;
    config.linkPath = link;
    {
        PtySimulator sim(config);
        std::string error;
        ASSERT_TRUE(sim.start(&error)) << error;
        EXPECT_EQ(sim.devicePath(), link);
        struct stat st {};
        ASSERT_EQ(lstat(link.c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode));
        Port port(link);
        ASSERT_TRUE(port.isOpen());
        port.send({0x0A});
        EXPECT_EQ(port.receive(4).size(), 4u);
    }
    struct stat st {};
    EXPECT_NE(lstat(link.c_str(), &st), 0); // removed on stop

    // Anything but a symbolic link at the path is kept, and the start refused.
    std::FILE* f = std::fopen(link.c_str(), "w");
    std::fputs("keep", f);
    std::fclose(f);
    PtySimulator refused(config);
    std::string error;
    EXPECT_FALSE(refused.start(&error));
    EXPECT_NE(error.find(link), std::string::npos) << error;
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    std::remove(link.c_str());
    rmdir(dir);
}

TEST(PtySimulatorTest, StopEndsALongPausePromptly)
{
    Config config;
    config.faults.pieceSize = 1;
    config.faults.pieceGapMs = 10000;
    PtySimulator sim(config);
    ASSERT_TRUE(sim.start());
    Port port(sim.devicePath());
    for (std::uint8_t b : Bytes{0x0E, 0x60, 0x00, 0x5A})
        port.send({b});
    EXPECT_EQ(port.receive(5).size(), 5u); // the echoes and the first answer byte; then the long pause
    const auto begin = Clock::now();
    sim.stop();
    EXPECT_LT(Clock::now() - begin, std::chrono::seconds(2));
    sim.stop(); // twice is harmless
}

TEST(PtySimulatorTest, UnwritableTraceFailsTheStart)
{
    Config config;
    config.traceFile = "/nonexistent-dir/trace";
    PtySimulator sim(config);
    std::string error;
    EXPECT_FALSE(sim.start(&error));
    EXPECT_NE(error.find("trace"), std::string::npos) << error;
}

} // namespace
