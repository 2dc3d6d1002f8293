#pragma once
// Times the echoes of a transaction's first command bytes, to find a line that holds
// every byte back. At 9600 baud an echo is there two byte times (about 2.1 ms) after its
// byte was written; a USB-serial adapter with the usual 16 ms latency timer makes it up to
// 16 ms, and a setup write six times as long. The lower quartile of the first echoes
// decides: three in four must be slow, so that late wake-ups on a busy PC do not count
// (an adapter holds every echo; only the first can be quick, by the timer's phase).
#include <chrono>
#include <vector>

namespace hl {

class EchoMonitor {
public:
    using Duration = std::chrono::steady_clock::duration;
    // Echoes timed per transaction, and the fewest that a judgement needs.
    static constexpr int kSamples = 16;
    static constexpr int kMinSamples = 4;
    // About four times the round trip at 9600 baud: far above what a line without an
    // adapter's timer shows, well below an echo held for 16 ms.
    static constexpr std::chrono::microseconds kSlowAbove{8000};

    // One echo's round trip, from writing the byte to having its echo. Ignored once judged.
    void add(Duration roundTrip);
    // Whether kSamples echoes have been timed and no judgement was made yet.
    bool full() const { return !judged_ && static_cast<int>(samples_.size()) >= kSamples; }
    // Makes the judgement, once: true when at least kMinSamples echoes were timed and their
    // lower quartile is above kSlowAbove. Every later call returns false.
    bool judge();
    // The lower quartile of the echoes' round trips (zero when none timed).
    Duration typical() const;

private:
    std::vector<Duration> samples_;
    bool judged_ = false;
};

} // namespace hl
