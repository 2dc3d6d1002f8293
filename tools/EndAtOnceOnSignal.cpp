#include "tools/EndAtOnceOnSignal.h"

#include <csignal>

namespace hlctl {

std::atomic<int> EndAtOnceOnSignal::signal_{0};
std::atomic<int> EndAtOnceOnSignal::depth_{0};

void EndAtOnceOnSignal::endNow(int signal)
{
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

EndAtOnceOnSignal::EndAtOnceOnSignal()
{
    ++depth_;
    if (const int signal = signal_.load(); signal != 0)
        endNow(signal);
}

EndAtOnceOnSignal::~EndAtOnceOnSignal() { --depth_; }

void EndAtOnceOnSignal::OnSignal(int signal)
{
    signal_ = signal;
    if (depth_ > 0)
        endNow(signal);
}

} // namespace hlctl
