// Terminals behind a network serial server: every hlctl command over tcp:// and rfc2217://
// gives the same bytes and results as over a pseudo-terminal; the line faults give the same
// codes; opening tells its failures apart; a lost connection is a line error.
#include "CommandOutput.h"
#include "FaultMatrix.h"
#include "NetworkCommands.h"

#include "WaitUntil.h"
#include "link/DeleteData.h"
#include "link/DeviceAddress.h"
#include "link/RunOnPort.h"
#include "link/TcpSerialLine.h"
#include "protocol/TerminalTime.h"
#include "setup/core/SetupImage.h"
#include "setup/core/SetupTransactions.h"
#include "sim/PtySimulator.h"
#include "sim/TcpSimulator.h"
#include "tools/HlctlCommand.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <future>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

enum class Transport { Pty, Tcp, Rfc2217 };
const char* name(Transport t) { return t == Transport::Pty ? "pty" : t == Transport::Tcp ? "tcp" : "rfc2217"; }

// A simulated terminal on one transport.
class AnySimulator {
public:
    AnySimulator(Transport transport, hlsim::Config config)
    {
        std::string error;
        if (transport == Transport::Pty) {
            pty_ = std::make_unique<hlsim::PtySimulator>(config);
            ok_ = pty_->start(&error);
        } else {
            hlsim::TcpEndpoint endpoint;
            endpoint.rfc2217 = transport == Transport::Rfc2217;
            tcp_ = std::make_unique<hlsim::TcpSimulator>(config, endpoint);
            ok_ = tcp_->start(&error);
        }
        EXPECT_TRUE(ok_) << error;
    }
    bool ok() const { return ok_; }
    std::string device() const { return pty_ ? pty_->devicePath() : tcp_->device(); }
    hlsim::TerminalSimulator& terminal() { return pty_ ? pty_->terminal() : tcp_->terminal(); }

private:
    std::unique_ptr<hlsim::PtySimulator> pty_;
    std::unique_ptr<hlsim::TcpSimulator> tcp_;
    bool ok_ = false;
};

hlsim::Config terminalConfig() { return hltest::ComparableTerminal(); }

TEST(NetworkDeviceTest, EveryCommandGivesTheSameBytesAndResultsAsOverAPty)
{
    QStandardPaths::setTestModeEnabled(true);
    std::map<Transport, std::vector<hltest::Outcome>> outcomes;
    for (Transport transport : {Transport::Pty, Transport::Tcp, Transport::Rfc2217}) {
        AnySimulator sim(transport, terminalConfig());
        ASSERT_TRUE(sim.ok());
        outcomes[transport] = hltest::RunEveryCommand(sim.device(), sim.terminal());
    }
    for (Transport transport : {Transport::Tcp, Transport::Rfc2217})
        hltest::ExpectSameOutcomes(outcomes[transport], outcomes[Transport::Pty], name(transport));
}

// hlctl's "info": the wake-up alone.
void WakeOnly(hl::TransactionContext& job)
{
    hl::RunOnPort(job, [](hl::TerminalLink& link) { return hl::WakeTerminal(link); });
}

// A line that counts its reads that ended with fewer bytes than asked for: its read
// time-outs.
class TimeOutCounter final : public hl::SerialLine {
public:
    TimeOutCounter(std::unique_ptr<hl::SerialLine> line, int& timeOuts) : line_(std::move(line)), timeOuts_(timeOuts) {}
    hl::TransferCode write(const std::uint8_t* bytes, int count) override { return line_->write(bytes, count); }
    hl::TransferCode read(std::uint8_t* bytes, int count, int* got) override
    {
        const hl::TransferCode code = line_->read(bytes, count, got);
        return counted(code, count, *got);
    }
    hl::TransferCode readEcho(std::uint8_t* byte, int* got) override
    {
        const hl::TransferCode code = line_->readEcho(byte, got);
        return counted(code, 1, *got);
    }
    hl::TransferCode drainInput() override { return line_->drainInput(); }
    int systemError() const override { return line_->systemError(); }

private:
    hl::TransferCode counted(hl::TransferCode code, int asked, int got)
    {
        if (code == hl::TR_DONE && got < asked)
            ++timeOuts_;
        return code;
    }
    std::unique_ptr<hl::SerialLine> line_;
    int& timeOuts_;
};

// Runs `transaction` on `device` with the setup program's profile: the simulators answer
// at once only on an idle machine, and a shorter read time-out would be a margin that a
// loaded one overruns (answers in pieces of 7 bytes 10 ms apart fit in the 8 reads of a
// block's answer with room to spare). With `timeOuts`, counts the reads that timed out.
// Returns the exit status hlctl would give.
int run(hl::Transaction transaction, const std::string& device, hl::TransferAreaPtr area,
        hl::OpenError* openError = nullptr, int* timeOuts = nullptr)
{
    const hl::LinkProfile profile = hl::LinkProfile::Setup();
    hl::TransactionContext job(profile);
    job.device = device;
    if (timeOuts) {
        job.openLine = [&]() -> std::unique_ptr<hl::SerialLine> {
            auto line = hl::TcpSerialLine::open(*hl::DeviceAddress::Parse(device), profile.readTimeout);
            if (!line)
                return nullptr;
            return std::make_unique<TimeOutCounter>(std::move(line), *timeOuts);
        };
    }
    job.data = std::move(area);
    int final = 0;
    job.post = [&](int code, int) {
        if (hl::IsFinalCode(code))
            final = code;
    };
    transaction(job);
    if (openError)
        *openError = job.openError;
    return final == hl::TR_DONE || final == hl::TR_CLOCK_SET ? 0 : final;
}

// A transaction of the fault matrix with its transfer area.
int runFaultTransaction(std::size_t index, const std::string& device, int* timeOuts = nullptr)
{
    auto setupArea = [] {
        const hlmini::SetupImage image = hlmini::SetupImage::NewImage();
        return std::make_shared<hl::TransferArea>(image.data(), image.data() + hlmini::SetupImage::kSize);
    };
    auto clockArea = [] {
        const auto bytes = hl::TerminalTimeBytes(hl::TimeToTerminalTime(std::time(nullptr)));
        return std::make_shared<hl::TransferArea>(bytes.begin(), bytes.end());
    };
    switch (index) {
    case hltest::Info: return run(WakeOnly, device, nullptr, nullptr, timeOuts);
    case hltest::ReadSetup: return run(hlmini::ReadSetup, device, setupArea(), nullptr, timeOuts);
    case hltest::WriteSetup: return run(hlmini::WriteSetup, device, setupArea(), nullptr, timeOuts);
    case hltest::ReadClock: return run(hlmini::ReadClock, device, clockArea(), nullptr, timeOuts);
    case hltest::SetClock: return run(hlmini::SetClock, device, clockArea(), nullptr, timeOuts);
    default: return run(hl::DeleteData, device, nullptr, nullptr, timeOuts);
    }
}

TEST(NetworkDeviceTest, LineFaultsGiveTheSameCodesAsOnASerialPort)
{
    // The two transports side by side: most cells wait for read time-outs.
    auto matrix = [](Transport transport) {
        for (const hltest::FaultCase& c : hltest::LineFaultCases()) {
            for (std::size_t t = 0; t < hltest::kFaultTransactionCount; ++t) {
                hlsim::Config config;
                config.frameTimeoutMs = 0;
                config.faults = c.faults;
                AnySimulator sim(transport, config); // one terminal per cell: a failed frame stays behind
                ASSERT_TRUE(sim.ok());
                EXPECT_EQ(runFaultTransaction(t, sim.device()), c.expected[t])
                    << name(transport) << ": " << c.name << " / " << hltest::kFaultTransactions[t].name;
            }
        }
    };
    auto tcp = std::async(std::launch::async, matrix, Transport::Tcp);
    matrix(Transport::Rfc2217);
    tcp.get();
}

TEST(NetworkDeviceTest, ConnectionLostInATransferIsALineError)
{
    for (bool rfc2217 : {false, true}) {
        // Every transaction that sends more than the wake-up.
        for (std::size_t t = hltest::ReadSetup; t < hltest::kFaultTransactionCount; ++t) {
            hlsim::Config config;
            config.frameTimeoutMs = 0;
            hlsim::TcpSimulator sim(config, {"127.0.0.1", 0, rfc2217, 3});
            ASSERT_TRUE(sim.start());
            int timeOuts = 0;
            EXPECT_EQ(runFaultTransaction(t, sim.device(), &timeOuts), 6) << rfc2217 << " " << hltest::kFaultTransactions[t].name;
            // At once, not after read time-outs: the wake-up's read, which asks for a byte
            // more than the answer and so always waits its time-out, is the only one.
            EXPECT_EQ(timeOuts, 1) << rfc2217 << " " << hltest::kFaultTransactions[t].name;
        }
    }
}

// A TCP port on the loopback with nothing listening: bound, so nobody else takes it.
struct ClosedPort {
    ClosedPort()
    {
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof a;
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length);
        port = ntohs(a.sin_port);
    }
    ~ClosedPort() { ::close(fd); }
    int fd;
    int port;
};

TEST(NetworkDeviceTest, OpenFailuresAreTheirOwnReasons)
{
    ClosedPort closed;
    struct Case {
        std::string device;
        hl::OpenError why;
        const char* text; // a part of hlctl's second line
    };
    const Case cases[] = {
        {"tcp://127.0.0.1:" + std::to_string(closed.port), hl::OpenError::ConnectionRefused, "lehnt die Verbindung ab"},
        {"rfc2217://127.0.0.1:" + std::to_string(closed.port), hl::OpenError::ConnectionRefused, "kein Seriell-Server"},
        {"tcp://no-such-host.invalid:7000", hl::OpenError::UnknownHost, "Rechnername ist unbekannt"},
    };
    for (const Case& c : cases) {
        hl::OpenError why = hl::OpenError::None;
        EXPECT_EQ(run(WakeOnly, c.device, nullptr, &why), 8) << c.device;
        EXPECT_EQ(why, c.why) << c.device;
        const CommandResult r = Capture([&](std::FILE* out, std::FILE* err) {
            return hlctl::HlctlCommand::Run({"--device", QString::fromStdString(c.device), "info"}, out, err);
        });
        EXPECT_EQ(r.status, 8) << c.device;
        EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1), "Schnittstelle kann nicht geöffnet werden\n") << r.err;
        EXPECT_NE(r.err.find("hlctl: " + c.device + ": "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.text), std::string::npos) << r.err;
    }
    // A malformed device is a usage error, and nothing is opened.
    const CommandResult r = Capture([&](std::FILE* out, std::FILE* err) {
        return hlctl::HlctlCommand::Run({"--device", "tcp://[::1]", "info"}, out, err);
    });
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("fehlt der Port"), std::string::npos) << r.err;
}

// A listening socket on the loopback that never accepts; `backlog` 0 with two connections
// queued: full, so that a further connection request is dropped and connect waits.
struct SilentListener {
    explicit SilentListener(int backlog)
    {
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof a;
        EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        EXPECT_EQ(::listen(fd, backlog), 0);
        EXPECT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length), 0);
        port = ntohs(a.sin_port);
        for (int i = 0; backlog == 0 && i < 2; ++i) {
            queued.push_back(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
            ::connect(queued.back(), reinterpret_cast<sockaddr*>(&a), sizeof a);
        }
        // Full once the first queued connection is made.
        if (!queued.empty()) {
            pollfd made{queued.front(), POLLOUT, 0};
            EXPECT_EQ(::poll(&made, 1, hltest::kConditionTimeoutMs), 1);
        }
    }
    ~SilentListener()
    {
        for (int q : queued)
            ::close(q);
        ::close(fd);
    }
    int fd;
    int port;
    std::vector<int> queued;
};

TEST(NetworkDeviceTest, ConnectAndSetUpAreBoundedInTime)
{
    const SilentListener full(0);   // the connection is never made
    const SilentListener mute(4);   // made, but no RFC 2217 server answers
    const std::string cases[] = {"tcp://127.0.0.1:" + std::to_string(full.port),
                                 "rfc2217://127.0.0.1:" + std::to_string(mute.port)};
    for (const std::string& device : cases) {
        hl::OpenError why = hl::OpenError::None;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(hl::TcpSerialLine::open(*hl::DeviceAddress::Parse(device), 200ms, &why, 300ms), nullptr) << device;
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(why, hl::OpenError::TimedOut) << device;
        EXPECT_GE(took, 250ms) << device;
        EXPECT_LT(took, 3s) << device;
    }
}

TEST(NetworkDeviceTest, OneClientAtATime)
{
    for (bool rfc2217 : {false, true}) {
        hlsim::TcpSimulator sim(hlsim::Config{}, {"127.0.0.1", 0, rfc2217, -1});
        ASSERT_TRUE(sim.start());
        const auto address = hl::DeviceAddress::Parse(sim.device());
        // On this PC: the second program is kept off before it connects.
        auto first = hl::TcpSerialLine::open(*address, 200ms);
        ASSERT_NE(first, nullptr) << sim.device();
        hl::OpenError why = hl::OpenError::None;
        EXPECT_EQ(hl::TcpSerialLine::open(*address, 200ms, &why), nullptr);
        EXPECT_EQ(why, hl::OpenError::InUse);
        EXPECT_EQ(sim.turnedAway(), 0);
        first.reset();
        // Another PC holds the server (a connection not made through the lock): the server
        // turns this one away, which is seen as in use.
        const int other = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<std::uint16_t>(sim.port()));
        ASSERT_EQ(::connect(other, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        ASSERT_TRUE(hltest::WaitUntil([&] { return sim.accepted() >= 2; }));
        EXPECT_EQ(hl::TcpSerialLine::open(*address, 200ms, &why), nullptr) << sim.device();
        EXPECT_EQ(why, hl::OpenError::InUse) << sim.device();
        EXPECT_EQ(sim.turnedAway(), 1);
        ::close(other);
        // Free again once the server has seen the other PC go.
        ASSERT_TRUE(hltest::WaitUntil([&] { return hl::TcpSerialLine::open(*address, 200ms) != nullptr; })) << sim.device();
        EXPECT_EQ(run(WakeOnly, sim.device(), nullptr), 0) << sim.device();
        if (rfc2217) {
            const auto settings = sim.lineSettings();
            EXPECT_EQ(settings.baud, 9600u);
            EXPECT_EQ(settings.dataSize, 8);
            EXPECT_EQ(settings.parity, hl::rfc2217::PARITY_NONE);
            EXPECT_EQ(settings.stopSize, hl::rfc2217::STOPSIZE_1);
            EXPECT_TRUE(settings.dtr);
            EXPECT_TRUE(settings.rts);
        }
    }
}

TEST(NetworkDeviceTest, IPv6Loopback)
{
    hlsim::TcpSimulator sim(terminalConfig(), {"::1", 0, true, -1});
    std::string error;
    if (!sim.start(&error))
        GTEST_SKIP() << "no IPv6 loopback: " << error;
    EXPECT_EQ(sim.device().substr(0, 16), "rfc2217://[::1]:");
    EXPECT_EQ(run(WakeOnly, sim.device(), nullptr), 0);
}

} // namespace
