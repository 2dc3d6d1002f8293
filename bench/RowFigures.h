#pragma once
// One row of bench_link: the timings of repeated runs of a transaction against the bound that
// the line and the protocol set, and the load while the row ran.
#include "link/LinkProfile.h"

#include "CpuTimes.h"

#include <chrono>
#include <cstdint>
#include <vector>

// The simulated line's speed; a byte is 10 bits.
constexpr int kBaud = 9600;

struct RowFigures {
    using Clock = std::chrono::steady_clock;

    std::vector<double> runs; // seconds
    double bound = 0;         // seconds
    long bytes = 0;           // on the wire in one run
    bool failed = false;
    CpuTimes before = CpuTimes::Now(); // the machine's load while the row ran
    double simulatorBefore = CpuTimes::OtherThreadsSeconds();
    Clock::time_point started = Clock::now();

    double min() const;
    double median() const;
};

// The time the line and the protocol need for `frames` (the frames the simulated terminal
// received in one run), with the profile's read time-out: each command byte goes out and its
// echo comes back (two byte times), the answer's bytes follow (one byte time each), and every
// wake-up lasts the read time-out it waits for (its own five bytes lie within that time).
// *wireBytes: the bytes on the wire.
double BoundSeconds(const std::vector<std::vector<std::uint8_t>>& frames, const hl::LinkProfile& profile,
                    long* wireBytes);

double Seconds(RowFigures::Clock::duration d);

// The row's line under the table's header (PrintHeader); "failed" for a row without runs.
void PrintHeader();
void PrintRow(const char* name, const RowFigures& f);
