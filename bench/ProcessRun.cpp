/*
 * MeasureOnce forks and re-executes this program with --spawn and the command, then reads one
 * answer line back through a pipe. In that fresh process RunSpawned forks again, runs the command
 * with its output discarded, collects the child's usage through wait4, and prints the peak and
 * processor seconds into the pipe. MeasureOnce's wall time spans the whole round trip, both forks
 * and execs included. MeasureBest repeats it up to three times.
 */
#include "ProcessRun.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

bool RunSpawned(int argc, char** argv)
{
    // argv[1] must be the flag and at least one command word must follow it; after argv += 2,
    // argv[0] is the program for execvp and the list still ends in main's null pointer.
    if (argc <= 2 || std::string(argv[1]) != "--spawn")
        return false;
    argv += 2;
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        execvp(argv[0], argv);
        // Reached only when execvp fails; the nonzero status makes the printed peak -1.
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    // wait4 fills in the usage of this one child; on Linux ru_maxrss is in kilobytes.
    wait4(pid, &status, 0, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    // This "peak cpu" line is the answer that MeasureOnce parses with "%ld %lf".
    std::printf("%ld %f\n", WIFEXITED(status) && WEXITSTATUS(status) == 0 ? usage.ru_maxrss : -1L,
                seconds(usage.ru_utime) + seconds(usage.ru_stime));
    return true;
}

ProcessRun MeasureOnce(const std::vector<std::string>& argv)
{
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    QElapsedTimer timer;
    timer.start();
    const pid_t pid = fork();
    if (pid == 0) {
        // The child's standard output becomes the pipe's write end, so RunSpawned's printf reaches
        // the parent.
        dup2(fds[1], 1);
        close(fds[0]);
        std::vector<char*> args{const_cast<char*>("/proc/self/exe"), const_cast<char*>("--spawn")};
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv("/proc/self/exe", args.data());
        _exit(127);
    }
    // The parent must close its own write end, or read never sees end of file and the loop blocks.
    close(fds[1]);
    std::string answer;
    char buffer[64];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    ProcessRun run;
    // seconds stays -1 unless both numbers parse and the peak is positive; a failed command prints
    // peak -1.
    if (std::sscanf(answer.c_str(), "%ld %lf", &run.peakKb, &run.cpu) == 2 && run.peakKb > 0)
        run.seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    return run;
}

ProcessRun MeasureBest(const std::vector<std::string>& argv)
{
    ProcessRun best = MeasureOnce(argv);
    for (int i = 0; i < 2 && best.seconds >= 0; ++i) {
        const ProcessRun again = MeasureOnce(argv);
        // For example, runs of 1.2, 1.0 and 1.1 s keep 1.0; a failed run sets -1 and ends the
        // loop.
        best.seconds = again.seconds >= 0 ? std::min(best.seconds, again.seconds) : -1;
        best.cpu = std::min(best.cpu, again.cpu);
        best.peakKb = std::max(best.peakKb, again.peakKb);
    }
    return best;
}
