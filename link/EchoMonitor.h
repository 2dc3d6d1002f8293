#pragma once
// Times the echoes and answers of a transaction's first commands, to find a line that holds
// bytes back.
//
// Echoes: at 9600 baud an echo is there two byte times (about 2.1 ms) after its byte was
// written; a USB-serial adapter with the usual 16 ms latency timer makes it up to 16 ms, and
// a setup write six times as long. The lower quartile of the first echoes decides: three in
// four must be slow, so that late wake-ups on a busy PC do not count (an adapter holds every
// echo; only the first can be quick, by the timer's phase).
//
// Answers: an answer's last byte is there its own byte times after the command's last
// echo. A network serial server that gathers short answers (Nagle's algorithm: a small
// segment waits for the acknowledgement of the echo before it, which the PC delays by up
// to 40 ms) keeps every echo quick and holds every answer back, so a setup write takes four
// times as long with quick echoes. The same lower quartile decides, of the answers' delays
// beyond their byte times.
//
// Whole exchanges: a server may hold echoes back instead (a command's first echo waits for
// the acknowledgement of the answer before it), which keeps the answers quick and the lower
// quartile of the echoes too, as only one echo in a command is held. An exchange's time, from
// its first byte written to its answer complete, beyond its bytes' times and beyond what the
// echoes' typical round trip explains (an adapter's timer), shows it: the same lower quartile
// decides.
#include <chrono>
#include <vector>

namespace hl {

class EchoMonitor {
public:
    using Duration = std::chrono::steady_clock::duration;
    // Echoes (and answers) timed per transaction, and the fewest that a judgement needs.
    static constexpr int kSamples = 16;
    static constexpr int kMinSamples = 4;
    // About four times the round trip at 9600 baud: far above what a line without an
    // adapter's timer shows, well below an echo held for 16 ms.
    static constexpr std::chrono::microseconds kSlowAbove{8000};
    // An answer's delay beyond its byte times: above an adapter's 16 ms timer (told by the
    // echoes already), well below an answer held for a delayed acknowledgement.
    static constexpr std::chrono::microseconds kAnswerSlowAbove{25000};
    // One byte's time at 9600 baud, 10 bits.
    static constexpr std::chrono::nanoseconds kByteTime{1'041'667};

    // One echo's round trip, from writing the byte to having its echo. Ignored once judged.
    void add(Duration roundTrip);
    // Whether kSamples echoes have been timed and no judgement was made yet.
    bool full() const { return !judged_ && static_cast<int>(samples_.size()) >= kSamples; }
    // Makes the judgement, once: true when at least kMinSamples echoes were timed and their
    // lower quartile is above kSlowAbove. Every later call returns false.
    bool judge();
    // The lower quartile of the echoes' round trips (zero when none timed).
    Duration typical() const;

    // The same for answers: one answer of `bytes` bytes, complete `took` after its
    // command's last echo. Ignored once judged.
    void addAnswer(Duration took, int bytes);
    bool answersFull() const { return !answersJudged_ && static_cast<int>(answers_.size()) >= kSamples; }
    // True, once, when at least kMinSamples answers were timed and the lower quartile of
    // their delays is above kAnswerSlowAbove.
    bool judgeAnswers();
    // The lower quartile of the answers' delays beyond their byte times (zero when none).
    Duration typicalAnswer() const;

    // The same for whole exchanges: `commandBytes` written and echoed, then an answer of
    // `answerBytes`, all `took` from the first write to the answer's last byte.
    void addExchange(Duration took, int commandBytes, int answerBytes);
    bool judgeExchanges();
    // The lower quartile of the exchanges' delays beyond their byte times and their echoes'
    // typical round trips (zero when none).
    Duration typicalExchange() const;

private:
    struct Exchange {
        Duration took;
        int commandBytes, answerBytes;
    };
    std::vector<Exchange> exchanges_;
    bool exchangesJudged_ = false;
    std::vector<Duration> samples_;
    bool judged_ = false;
    std::vector<Duration> answers_;
    bool answersJudged_ = false;
};

} // namespace hl
