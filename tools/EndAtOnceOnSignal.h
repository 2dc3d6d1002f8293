#pragma once
// hlctl ends a terminal transaction on SIGINT or SIGTERM at its next exchange, so that the
// port is restored. Other steps may wait long on something that never answers (a database
// server) and cannot look at a flag meanwhile. Those that are safe to cut anywhere (a
// database transaction, an export whose bookkeeping the next run repairs) run inside an
// EndAtOnceOnSignal: a signal then ends the process at once, by that signal. A signal that
// came before such a step ends the process when the step begins, so nothing after it (a
// deletion) runs.
#include <atomic>

namespace hlctl {

class EndAtOnceOnSignal {
public:
    EndAtOnceOnSignal();
    ~EndAtOnceOnSignal();
    EndAtOnceOnSignal(const EndAtOnceOnSignal&) = delete;
    EndAtOnceOnSignal& operator=(const EndAtOnceOnSignal&) = delete;

    // hlctl's signal handler: notes the signal, and ends the process by it while a step
    // of this kind runs. Async-signal-safe.
    static void OnSignal(int signal);

private:
    static void endNow(int signal);
    static std::atomic<int> signal_;
    static std::atomic<int> depth_;
};

} // namespace hlctl
