// Link timing against the simulator paced at 9600 baud, and the idle worker's CPU use.
//
// A transaction should last no longer than its bytes on the wire (10 bits a byte at 9600
// baud, echoes and answers included) plus the read time-outs the protocol itself
// prescribes (every successful wake-up waits one full time-out). Printed as a ratio.
#include "link/Protocol.h"
#include "link/TerminalLink.h"
#include "link/TerminalTime.h"
#include "link/TransferWorker.h"
#include "setup/core/SetupTransactions.h"
#include "sim/PtySimulator.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <sys/resource.h>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kByteSeconds = 10.0 / 9600.0;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void report(const char* what, double measured, double bound)
{
    std::printf("%-38s %8.3f s  bound %8.3f s  ratio %.3f\n", what, measured, bound, measured / bound);
}

// The readout program's memory read: wake-up, then 32 blocks of 256 bytes.
void memoryRead(const std::string& device)
{
    const hl::LinkProfile profile = hl::LinkProfile::Readout();
    hl::TerminalLink link;
    const auto start = Clock::now();
    if (!hl::OpenComPort(link, device, profile) || !hl::WakeTerminal(link)) {
        std::printf("memory read: no terminal\n");
        return;
    }
    for (int high = 0x60; high <= 0x7F; ++high) {
        if (!hl::ExchangeFrame(link, hl::ReadBlockFrame(static_cast<std::uint8_t>(high)), hl::kBlockAnswerLength)) {
            std::printf("memory read: exchange failed at %02X\n", high);
            return;
        }
    }
    const double measured = seconds(Clock::now() - start);
    hl::CloseComPort(link);
    const int bytes = (1 + 4) + 32 * (4 + 4 + hl::kBlockAnswerLength);
    report("32-block memory read (300 ms)", measured, bytes * kByteSeconds + profile.readTimeoutMs / 1000.0);
}

// The setup program's write: wake-up, clock, block, 322 bytes, end.
void setupWrite(const std::string& device)
{
    auto area = std::make_shared<hl::TransferArea>(562, 0);
    hl::TransactionContext job;
    job.device = device;
    job.profile = hl::LinkProfile::Setup();
    job.data = area;
    int final = 0;
    job.post = [&](int code, int) {
        if (hl::IsFinalCode(code))
            final = code;
    };
    const auto start = Clock::now();
    hlmini::WriteSetup(job);
    const double measured = seconds(Clock::now() - start);
    if (final != hl::TR_DONE) {
        std::printf("setup write: final code %d\n", final);
        return;
    }
    const int bytes = (1 + 4) + (4 + 4 + 5) + (4 + 4 + 258) + 322 * (5 + 5 + 2) + (4 + 4 + 2);
    report("setup write (200 ms)", measured, bytes * kByteSeconds + job.profile.readTimeoutMs / 1000.0);
}

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void idleWorker()
{
    hl::TransferWorker worker(hl::LinkProfile::Setup(), hlmini::SetupJobs());
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const double before = cpuSeconds();
    std::this_thread::sleep_for(std::chrono::seconds(5));
    const double used = cpuSeconds() - before;
    std::printf("%-38s %8.3f ms CPU over 5 s\n", "idle worker", used * 1000.0);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    hlsim::Config config;
    config.baud = 9600;
    hlsim::PtySimulator sim(config);
    std::string error;
    if (!sim.start(&error)) {
        std::fprintf(stderr, "simulator: %s\n", error.c_str());
        return 1;
    }
    memoryRead(sim.devicePath());
    setupWrite(sim.devicePath());
    idleWorker();
    return 0;
}
