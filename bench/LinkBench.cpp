// Every terminal transaction against the simulator paced at 9600 baud, against the bound
// that the line and the protocol set; and the CPU that running hlmini and hlminid use while idle.
//
// The bound of a run is computed from the frames the simulated terminal received in it:
// each command byte goes out and its echo comes back (two byte times), the answer's bytes
// follow (one byte time each), and every wake-up lasts the read time-out it waits for
// (its own five bytes lie within that time). A byte is 10 bits at 9600 baud.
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
#include "link/Protocol.h"
#include "link/RunOnPort.h"
#include "link/TerminalTime.h"
#include "readout/core/DataImage.h"
#include "setup/core/SetupTransactions.h"
#include "sim/MemoryImage.h"
#include "sim/PtySimulator.h"
#include "sim/Recording.h"
#include "sim/TcpSimulator.h"

#include "Ser2net.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <string>
#include <termios.h>
#include <thread>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kBaud = 9600;
constexpr double kByteSeconds = 10.0 / kBaud;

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

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The time the line and the protocol need for `frames`, with the profile's read time-out.
double boundSeconds(const std::vector<std::vector<std::uint8_t>>& frames, const hl::LinkProfile& profile,
                    long* wireBytes)
{
    double bound = 0;
    long bytes = 0;
    for (const auto& frame : frames) {
        const int answer = hl::AnswerLength(frame[0]);
        if (frame.size() == 1 && frame[0] == hl::CMD_WAKE_UP) {
            bound += std::chrono::duration<double>(profile.readTimeout).count();
            bytes += 1 + answer;
            continue;
        }
        const long onWire = 2 * static_cast<long>(frame.size()) + answer;
        bound += onWire * kByteSeconds;
        bytes += onWire;
    }
    *wireBytes = bytes;
    return bound;
}

// The machine's CPU time so far, all cores: busy and in all (from /proc/stat).
struct CpuTimes {
    double busy = 0, total = 0;
    static CpuTimes Now()
    {
        CpuTimes t;
        std::FILE* f = std::fopen("/proc/stat", "r");
        if (!f)
            return t;
        unsigned long long v[8] = {};
        if (std::fscanf(f, "cpu %llu %llu %llu %llu %llu %llu %llu %llu", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5],
                        &v[6], &v[7]) == 8) {
            for (unsigned long long x : v)
                t.total += static_cast<double>(x);
            t.busy = t.total - static_cast<double>(v[3] + v[4]); // less idle and I/O wait
        }
        std::fclose(f);
        return t;
    }
};

// CPU time that this process's other threads (the simulator's) have used so far: the
// process's time less the calling thread's, which runs the client.
double simulatorCpuSeconds()
{
    timespec process{}, self{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &process);
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &self);
    return static_cast<double>(process.tv_sec - self.tv_sec) + static_cast<double>(process.tv_nsec - self.tv_nsec) / 1e9;
}

struct Figures {
    std::vector<double> runs;
    double bound = 0;
    long bytes = 0;
    bool failed = false;
    CpuTimes before = CpuTimes::Now(); // the machine's load while the row ran
    double simulatorBefore = simulatorCpuSeconds();
    Clock::time_point started = Clock::now();

    double min() const { return *std::min_element(runs.begin(), runs.end()); }
    double median() const
    {
        std::vector<double> sorted = runs;
        std::sort(sorted.begin(), sorted.end());
        const std::size_t n = sorted.size();
        return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    }
};

void printRow(const char* name, const Figures& f)
{
    if (f.failed || f.runs.empty()) {
        std::printf("%-24s failed\n", name);
        return;
    }
    const CpuTimes after = CpuTimes::Now();
    const double busy = after.total > f.before.total
                            ? 100.0 * (after.busy - f.before.busy) / (after.total - f.before.total)
                            : 0.0;
    const double simulator =
        100.0 * (simulatorCpuSeconds() - f.simulatorBefore) / std::max(seconds(Clock::now() - f.started), 1e-9);
    std::printf("%-24s %7ld %9.3f %9.3f %9.3f %7.3f %7.3f %6.0f %6.1f\n", name, f.bytes, f.bound, f.min(), f.median(),
                f.min() / f.bound, f.median() / f.bound, busy, simulator);
    std::fflush(stdout);
}

Figures measure(const BenchTransaction& t, const std::string& device, hlsim::TerminalSimulator& terminal, int repeats)
{
    Figures f;
    for (int i = 0; i < repeats; ++i) {
        auto area = t.areaSize ? std::make_shared<hl::TransferArea>(t.areaSize, 0) : nullptr;
        if (area && t.fill)
            t.fill(*area);
        int final = 0;
        hl::TransactionContext job(t.profile);
        job.device = device;
        job.data = area;
        job.post = [&](int code, int) {
            if (hl::IsFinalCode(code))
                final = code;
        };
        terminal.clearLog();
        const auto start = Clock::now();
        (t.run ? t.run : WakeOnly)(job);
        const double took = seconds(Clock::now() - start);
        if (final != hl::TR_DONE && final != hl::TR_CLOCK_SET) {
            std::fprintf(stderr, "%s: final code %d\n", t.name, final);
            f.failed = true;
            return f;
        }
        f.runs.push_back(took);
        f.bound = boundSeconds(terminal.frames(), t.profile, &f.bytes);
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
        const Figures f = measure(setupWrite(), device, terminal, repeats);
        printRow(name.c_str(), f);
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
Figures idealClient(hlsim::PtySimulator& sim, int repeats, int frames)
{
    Figures f;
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
        f.runs.push_back(seconds(Clock::now() - start));
        f.bound = boundSeconds(sim.terminal().frames(), hl::LinkProfile::Setup(), &f.bytes);
    }
    ::close(fd);
    return f;
}

// CPU time of every thread of process `pid` so far, in seconds (scheduler's nanoseconds).
double processCpuSeconds(qint64 pid)
{
    double total = 0;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(tasks.filePath(task) + QStringLiteral("/schedstat"));
        if (f.open(QIODevice::ReadOnly))
            total += QString::fromLatin1(f.readAll()).section(' ', 0, 0).toDouble() / 1e9;
    }
    return total;
}

// A program running headless with `document` open: its CPU over `span` once it has settled.
void idleProgram(const char* name, const char* program, const QByteArray& document, const QString& suffix,
                 std::chrono::seconds span)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("idle.") + suffix);
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(document) != document.size()) {
            std::printf("idle %s: cannot write %s\n", name, qPrintable(path));
            return;
        }
    }
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path()); // the user's settings stay untouched
    process.setProcessEnvironment(env);
    process.start(QString::fromUtf8(program), {path});
    if (!process.waitForStarted(5000)) {
        std::printf("idle %s: cannot start %s\n", name, program);
        return;
    }
    std::this_thread::sleep_for(std::chrono::seconds(2)); // start-up, first paint
    const double before = processCpuSeconds(process.processId());
    std::this_thread::sleep_for(span);
    const double used = processCpuSeconds(process.processId()) - before;
    const bool running = process.state() == QProcess::Running;
    process.kill();
    process.waitForFinished(5000);
    if (!running) {
        std::printf("idle %s: ended early\n", name);
        return;
    }
    std::printf("idle %s with a document open: %.3f ms CPU over %lld s (%.4f %%)\n", name, used * 1000.0,
                static_cast<long long>(span.count()), used * 100.0 / static_cast<double>(span.count()));
}

// hlmini with the simulator's configuration, hlminid with a week of recordings listed.
void idlePrograms(std::chrono::seconds span)
{
#ifdef HL_HLMINI_PATH
    const hlsim::Memory memory = hlsim::DefaultMemory();
    QByteArray setup(reinterpret_cast<const char*>(memory.data()), 512);
    setup.append(QByteArray(562 - 512, '\0'));
    idleProgram("hlmini", HL_HLMINI_PATH, setup, QStringLiteral("hlm"), span);
#else
    std::printf("idle hlmini: not built\n");
#endif
#ifdef HL_HLMINID_PATH
    hlsim::Memory recorded = hlsim::DefaultMemory();
    hlsim::RecordingOptions options;
    options.days = 7;
    options.now = std::time(nullptr);
    hlsim::RecordDays(recorded, options);
    hlminid::DataImage image;
    std::copy(recorded.begin(), recorded.end(), image.data());
    image.DecodeEvents();
    idleProgram("hlminid", HL_HLMINID_PATH,
                QByteArray(reinterpret_cast<const char*>(image.data()), hlminid::DataImage::kSize),
                QStringLiteral("hld"), span);
#else
    std::printf("idle hlminid: not built\n");
#endif
    (void)span;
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
    // cpu%: how busy the machine's cores were during the row, this benchmark included;
    // sim%: the simulator's share of one core over the row.
    std::printf("%-24s %7s %9s %9s %9s %7s %7s %6s %6s\n", "transaction", "bytes", "bound s", "min s", "median s",
                "min/b", "med/b", "cpu%", "sim%");
    if (only.empty() || std::string("ideal client").find(only) != std::string::npos)
        printRow("ideal client, 200 writes", idealClient(sim, repeats, 200));
    double directSetupWrite = 0;
    for (const BenchTransaction& t : transactions()) {
        if (!only.empty() && std::string(t.name).find(only) == std::string::npos)
            continue;
        const Figures f = measure(t, sim.devicePath(), sim.terminal(), repeats);
        printRow(t.name, f);
        if (std::string(t.name) == "setup write" && !f.failed && !f.runs.empty())
            directSetupWrite = f.median();
    }
    sim.stop();
    networkRows(config, repeats, only, directSetupWrite);
    printLoad("after");
    if (idle)
        idlePrograms(std::chrono::seconds(10));
    return 0;
}
