/*
 * Computes and prints one table row: the minimum and median of the row's run times, the bound for
 * the frames of one run, and load figures. The load figures are measured against the snapshots
 * that a RowFigures takes when it is constructed. PrintRow reads the counters again when it
 * prints, so the load spans from the row's construction to its printing.
 */
#include "RowFigures.h"

#include "protocol/Protocol.h"

#include <algorithm>
#include <cstdio>

namespace {

// At kBaud 9600 this is about 1.04 ms a byte.
constexpr double kByteSeconds = 10.0 / kBaud;

} // namespace

// PrintRow calls this only after ruling out an empty runs.
double RowFigures::min() const { return *std::min_element(runs.begin(), runs.end()); }

double RowFigures::median() const
{
    std::vector<double> sorted = runs;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t n = sorted.size();
    // With four runs 1, 2, 3 and 4 the result is (2+3)/2 = 2.5; with an odd count it is the middle
    // value.
    return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
}

double BoundSeconds(const std::vector<std::vector<std::uint8_t>>& frames, const hl::LinkProfile& profile,
                    long* wireBytes)
{
    double bound = 0;
    long bytes = 0;
    for (const auto& frame : frames) {
        // Each frame must hold at least one byte, its command, since frame[0] is read first.
        const int answer = hl::AnswerLength(frame[0]);
        // A lone wake-up byte counts the read time-out instead of byte times, yet its bytes still
        // count on the wire.
        if (frame.size() == 1 && frame[0] == hl::CMD_WAKE_UP) {
            bound += std::chrono::duration<double>(profile.readTimeout).count();
            bytes += 1 + answer;
            continue;
        }
        // For example, a 4-byte command with a 10-byte answer gives 2*4+10 = 18 bytes, 18*10/9600
        // ≈ 18.75 ms.
        const long onWire = 2 * static_cast<long>(frame.size()) + answer;
        bound += onWire * kByteSeconds;
        bytes += onWire;
    }
    *wireBytes = bytes;
    return bound;
}

double Seconds(RowFigures::Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void PrintHeader()
{
    // cpu%: how busy the machine's cores were during the row, this benchmark included;
    // sim%: the simulator's share of one core over the row.
    std::printf("%-24s %7s %9s %9s %9s %7s %7s %6s %6s\n", "transaction", "bytes", "bound s", "min s", "median s",
                "min/b", "med/b", "cpu%", "sim%");
}

void PrintRow(const char* name, const RowFigures& f)
{
    if (f.failed || f.runs.empty()) {
        std::printf("%-24s failed\n", name);
        return;
    }
    const CpuTimes after = CpuTimes::Now();
    // This is the share of all cores busy since the row began; it is 0 when no total time passed,
    // which avoids dividing by zero.
    const double busy = after.total > f.before.total
                            ? 100.0 * (after.busy - f.before.busy) / (after.total - f.before.total)
                            : 0.0;
    // This is the other threads' processor seconds over the row's wall seconds, so 100 means one
    // full core; the 1e-9 floor avoids dividing by zero.
    const double simulator = 100.0 * (CpuTimes::OtherThreadsSeconds() - f.simulatorBefore) /
                             std::max(Seconds(RowFigures::Clock::now() - f.started), 1e-9);
    std::printf("%-24s %7ld %9.3f %9.3f %9.3f %7.3f %7.3f %6.0f %6.1f\n", name, f.bytes, f.bound, f.min(), f.median(),
                f.min() / f.bound, f.median() / f.bound, busy, simulator);
    // Each row shows as soon as it is done.
    std::fflush(stdout);
}
