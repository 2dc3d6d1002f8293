// hlsim: a simulated terminal on a pseudo-terminal or behind a simulated network serial
// server, for tests, demos and training.
#include "sim/CommandLine.h"
#include "sim/PtySimulator.h"
#include "sim/Recording.h"
#include "sim/TcpSimulator.h"

#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    hlsim::CommandLine cl;
    std::string error;
    if (!hlsim::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), &cl, &error)) {
        std::fprintf(stderr, "hlsim: %s\nTry 'hlsim --help'.\n", error.c_str());
        return 2;
    }
    if (cl.help) {
        std::fputs(hlsim::HelpText().c_str(), stdout);
        return 0;
    }
    if (!cl.memoryFile.empty() && !hlsim::LoadMemoryFile(cl.memoryFile, &cl.config.memory, &error)) {
        std::fprintf(stderr, "hlsim: %s\n", error.c_str());
        return 1;
    }

    if (cl.recording) {
        hlsim::RecordingOptions recording = *cl.recording;
        recording.now = cl.config.clock ? hl::TerminalTimeToTime(*cl.config.clock) : std::time(nullptr);
        // Only firmware 1.4 leaves out the date entry at noon.
        recording.noonWithoutDate = cl.config.versionMajor == 1 && cl.config.versionMinor == 4;
        hlsim::RecordDays(cl.config.memory, recording);
    }

    // The signals are taken by sigwait below, never by the serving thread, which inherits
    // this mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // Starts `simulator`, prints its device and serves until SIGINT or SIGTERM.
    auto serve = [&](auto& simulator, auto device) {
        if (!simulator.start(&error)) {
            std::fprintf(stderr, "hlsim: %s\n", error.c_str());
            return 1;
        }
        std::printf("%s\n", device().c_str());
        std::fflush(stdout);
        int signal = 0;
        sigwait(&stopSignals, &signal);
        simulator.stop();
        return 0;
    };
    if (cl.tcp) {
        hlsim::TcpSimulator simulator(cl.config, *cl.tcp);
        return serve(simulator, [&] { return simulator.device(); });
    }
    hlsim::PtySimulator simulator(cl.config);
    return serve(simulator, [&] { return simulator.devicePath(); });
}
