#include "link/EchoMonitor.h"

#include <algorithm>

namespace hl {

void EchoMonitor::add(Duration roundTrip)
{
    if (!judged_ && static_cast<int>(samples_.size()) < kSamples)
        samples_.push_back(roundTrip);
}

bool EchoMonitor::judge()
{
    if (judged_)
        return false;
    judged_ = true;
    return static_cast<int>(samples_.size()) >= kMinSamples && typical() > kSlowAbove;
}

EchoMonitor::Duration EchoMonitor::typical() const
{
    if (samples_.empty())
        return Duration::zero();
    std::vector<Duration> sorted = samples_;
    const auto middle = sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 4);
    std::nth_element(sorted.begin(), middle, sorted.end());
    return *middle;
}

} // namespace hl
