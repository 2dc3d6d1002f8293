#pragma once
// A program run as a process of its own, in wall time, processor time and peak memory. The
// bench that uses it asks RunSpawned first thing in its main(): a
// child's maximum resident set counts the memory of the process it was forked from, which
// must not be the bench's, so each run goes through a small fresh process of the bench's.
#include <string>
#include <vector>

struct ProcessRun {
    double seconds = -1;
    double cpu = -1; // user + system
    long peakKb = -1;
};

// When the bench was started by MeasureOnce (--spawn ARGS...): runs ARGS with its output to
// /dev/null, prints its peak memory in KB (-1 when it failed) and its processor seconds, and
// returns true, for main() to end.
bool RunSpawned(int argc, char** argv);

// Runs `argv` through this program's --spawn, timed; seconds -1 when it failed.
ProcessRun MeasureOnce(const std::vector<std::string>& argv);

// The best of three runs (the machine may be shared), and the largest peak.
ProcessRun MeasureBest(const std::vector<std::string>& argv);
