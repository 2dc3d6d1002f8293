// Every terminal transaction against the simulator paced at 9600 baud, against the bound
// that the line and the protocol set; and the CPU that running hlmini and hlminid use while idle.
//
// The bound of a run is computed from the frames the simulated terminal received in it
// (RowFigures.h); the idle figures come from IdlePrograms.h.
//
//   bench_link [--repeats N] [--adapter-latency MS] [--only TEXT] [--no-idle]
//
// A transaction is one row of the table in transactions(): a name, the function, the
// link profile and the size of its transfer area (and optionally how to fill it). The rows
// "setup write, tcp", "..., rfc2217" and "..., tcp nagle" run the setup write against the
// simulator behind hlsim's network serial server on the loopback, the rows "..., ser2net"
// behind Debian's ser2net with the user guide's configuration; each with its ratio to the direct
// port's setup write (--only "setup write" runs that row too).
#include "link/DeleteData.h"
#include "link/RunOnPort.h"
#include "protocol/Protocol.h"
#include "protocol/TerminalTime.h"
#include "setup/core/SetupTransactions.h"
#include "sim/PtySimulator.h"
#include "sim/TcpSimulator.h"

#include "IdlePrograms.h"
#include "RowFigures.h"
#include "Ser2net.h"
#include "TimedTransaction.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <string>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = RowFigures::Clock;

struct BenchTransaction {
    const char* name;
    hl::Transaction run;
    hl::LinkProfile profile;
    std::size_t areaSize;                          // 0: the transaction takes no area
    std::function<void(hl::TransferArea&)> fill{}; // what the area holds before the run
};

// The table. The readout program's transactions join it with their own profile, e.g.
//   {"Daten lesen", hlminid::ReadData, hl::LinkProfile::Readout(), 59492},
std::vector<BenchTransaction> transactions()
{
    const hl::LinkProfile setup = hl::LinkProfile::Setup();
    auto now = [](hl::TransferArea& area) {
        const auto bytes = hl::TerminalTimeBytes(hl::TimeToTerminalTime(std::time(nullptr)));
        std::copy(bytes.begin(), bytes.end(), area.begin());
    };
    return {
        {"wake-up (info)", nullptr, setup, 0},
        {"setup read", hlmini::ReadSetup, setup, 562},
        {"setup write", hlmini::WriteSetup, setup, 562},
        {"clock read", hlmini::ReadClock, setup, 4},
        {"clock set", hlmini::SetClock, setup, 4, now},
        {"deletion", hl::DeleteData, setup, 0},
    };
}

// hlctl's "info": the wake-up alone.
void WakeOnly(hl::TransactionContext& job);

RowFigures measure(const BenchTransaction& t, const std::string& device, hlsim::TerminalSimulator& terminal,
                   int repeats)
{
    RowFigures f;
    for (int i = 0; i < repeats; ++i) {
        auto area = t.areaSize ? std::make_shared<hl::TransferArea>(t.areaSize, 0) : nullptr;
        if (area && t.fill)
            t.fill(*area);
        terminal.clearLog();
        const TimedTransaction run = RunTimed(t.run ? t.run : WakeOnly, device, t.profile, area);
        if (run.final != hl::TR_DONE && run.final != hl::TR_CLOCK_SET) {
            std::fprintf(stderr, "%s: final code %d\n", t.name, run.final);
            f.failed = true;
            return f;
        }
        f.runs.push_back(run.seconds);
        f.bound = BoundSeconds(terminal.frames(), t.profile, &f.bytes);
    }
    return f;
}

// A setup write to the simulator behind a network serial server on the loopback, paced as
// on the pseudo-terminal: what TCP and the Telnet layer add to the line. Through hlsim's own
// servers (with Nagle's algorithm left on as well, as a ser2net accepter without nodelay) and,
// where it is installed, through Debian's ser2net with the user guide's configuration in front of
// the simulator's pseudo-terminal. Each row with its ratio to the direct port's median.
void networkRows(const hlsim::Config& config, int repeats, const std::string& only, double direct)
{
    auto setupWrite = [] {
        for (const BenchTransaction& t : transactions()) {
            if (std::string(t.name) == "setup write")
                return t;
        }
        std::abort();
    };
    auto row = [&](const std::string& name, const std::string& device, hlsim::TerminalSimulator& terminal) {
        const RowFigures f = measure(setupWrite(), device, terminal, repeats);
        PrintRow(name.c_str(), f);
        if (!f.failed && !f.runs.empty() && direct > 0)
            std::printf("%-24s %.3f (median to the direct port's median)\n", "  ratio", f.median() / direct);
    };
    struct Server {
        const char* name;
        bool rfc2217;
        bool nagle;
    };
    for (const Server& server : {Server{"setup write, tcp", false, false}, Server{"setup write, rfc2217", true, false},
                                 Server{"setup write, tcp nagle", false, true}}) {
        if (!only.empty() && std::string(server.name).find(only) == std::string::npos)
            continue;
        hlsim::TcpEndpoint endpoint;
        endpoint.rfc2217 = server.rfc2217;
        endpoint.nagle = server.nagle;
        hlsim::TcpSimulator sim(config, endpoint);
        std::string error;
        if (!sim.start(&error)) {
            std::printf("%-24s %s\n", server.name, error.c_str());
            continue;
        }
        row(server.name, sim.device(), sim.terminal());
    }
    if (!only.empty() && std::string("setup write, ser2net").find(only) == std::string::npos)
        return;
    if (hltest::Ser2net::Program().isEmpty()) {
        std::printf("%-24s ser2net is not installed\n", "setup write, ser2net");
        return;
    }
    hlsim::PtySimulator raw(config), telnet(config);
    std::string error;
    hltest::Ser2net ser2net;
    QString why;
    if (!raw.start(&error) || !telnet.start(&error) ||
        !ser2net.start(QStringLiteral(HL_USER_GUIDE), raw.devicePath(), telnet.devicePath(), &why)) {
        std::printf("%-24s %s%s\n", "setup write, ser2net", error.c_str(), qPrintable(why));
        return;
    }
    row("setup write, ser2net raw", ser2net.rawDevice(), raw.terminal());
    row("setup write, ser2net 2217", ser2net.telnetDevice(), telnet.terminal());
}

// A client that does nothing but the protocol's byte pacing: each byte of `frames` write
// frames waits for its echo, then the answer is read. Shows what the simulator itself adds.
RowFigures idealClient(hlsim::PtySimulator& sim, int repeats, int frames)
{
    RowFigures f;
    const int fd = ::open(sim.devicePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        f.failed = true;
        return f;
    }
    termios t{};
    ::tcgetattr(fd, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(fd, TCSANOW, &t);
    ::tcflush(fd, TCIOFLUSH);
    auto readExactly = [&](std::uint8_t* into, int count) {
        int got = 0;
        while (got < count) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 1000) <= 0)
                return false;
            const ssize_t n = ::read(fd, into + got, static_cast<std::size_t>(count - got));
            if (n > 0)
                got += static_cast<int>(n);
        }
        return true;
    };
    for (int r = 0; r < repeats && !f.failed; ++r) {
        sim.terminal().clearLog();
        const auto start = Clock::now();
        for (int i = 0; i < frames && !f.failed; ++i) {
            const hl::Frame frame = hl::WriteByteFrame(static_cast<std::uint16_t>(0x6100 + i % 64), 0x55);
            std::uint8_t echo = 0, answer[2];
            for (int b = 0; b < frame.size && !f.failed; ++b)
                f.failed = ::write(fd, &frame.bytes[static_cast<std::size_t>(b)], 1) != 1 || !readExactly(&echo, 1);
            f.failed = f.failed || !readExactly(answer, 2);
        }
        f.runs.push_back(Seconds(Clock::now() - start));
        f.bound = BoundSeconds(sim.terminal().frames(), hl::LinkProfile::Setup(), &f.bytes);
    }
    ::close(fd);
    return f;
}

void WakeOnly(hl::TransactionContext& job)
{
    hl::RunOnPort(job, [](hl::TerminalLink& link) { return hl::WakeTerminal(link); });
}

void printLoad(const char* when)
{
    double load[3] = {0, 0, 0};
    if (getloadavg(load, 3) == 3)
        std::printf("load average %s: %.2f %.2f %.2f\n", when, load[0], load[1], load[2]);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int repeats = 5;
    int adapterLatency = 0;
    std::string only;
    bool idle = true;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--repeats" && i + 1 < argc)
            repeats = std::max(1, std::atoi(argv[++i]));
        else if (a == "--adapter-latency" && i + 1 < argc)
            adapterLatency = std::atoi(argv[++i]);
        else if (a == "--only" && i + 1 < argc)
            only = argv[++i];
        else if (a == "--no-idle")
            idle = false;
        else {
            std::fprintf(stderr, "usage: bench_link [--repeats N] [--adapter-latency MS] [--only TEXT] [--no-idle]\n");
            return 2;
        }
    }

    hlsim::Config config;
    config.baud = kBaud;
    config.adapterLatencyMs = adapterLatency;
    config.frameTimeoutMs = 0; // a scheduling pause on a busy machine must not drop a frame
    hlsim::PtySimulator sim(config);
    std::string error;
    if (!sim.start(&error)) {
        std::fprintf(stderr, "simulator: %s\n", error.c_str());
        return 1;
    }

    std::printf("simulator at %d baud, adapter latency %d ms, %d repeats\n", kBaud, adapterLatency, repeats);
    printLoad("before");
    PrintHeader();
    if (only.empty() || std::string("ideal client").find(only) != std::string::npos)
        PrintRow("ideal client, 200 writes", idealClient(sim, repeats, 200));
    double directSetupWrite = 0;
    for (const BenchTransaction& t : transactions()) {
        if (!only.empty() && std::string(t.name).find(only) == std::string::npos)
            continue;
        const RowFigures f = measure(t, sim.devicePath(), sim.terminal(), repeats);
        PrintRow(t.name, f);
        if (std::string(t.name) == "setup write" && !f.failed && !f.runs.empty())
            directSetupWrite = f.median();
    }
    sim.stop();
    networkRows(config, repeats, only, directSetupWrite);
    printLoad("after");
    if (idle)
        IdlePrograms(std::chrono::seconds(10));
    return 0;
}
