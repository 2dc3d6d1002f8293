#pragma once
// The median of repeated timings, so that a run disturbed by the machine does not count.
#include <algorithm>
#include <chrono>
#include <vector>

// Median of `runs` timings of `work`, in milliseconds.
template <typename Work>
double medianMs(int runs, Work work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() * 1000.0);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}
