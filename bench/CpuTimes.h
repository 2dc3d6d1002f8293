#pragma once
// CPU time as the benchmarks read it: the machine's, and this process's other threads'.
#include <cstdio>
#include <time.h>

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

    // CPU time that this process's other threads (a simulator's) have used so far: the
    // process's time less the calling thread's.
    static double OtherThreadsSeconds()
    {
        timespec process{}, self{};
        ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &process);
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &self);
        return static_cast<double>(process.tv_sec - self.tv_sec) +
               static_cast<double>(process.tv_nsec - self.tv_nsec) / 1e9;
    }
};
