/*
 * Collects up to kSamples timings in three series, echoes, answers and whole exchanges, each with
 * its own judged flag. Each series is judged once by its lower quartile, and samples that come
 * after the judgement or beyond kSamples are dropped. typicalExchange draws on the echo series as
 * well, through typical().
 */
#include "link/EchoMonitor.h"

#include <algorithm>

namespace hl {

namespace {
// Takes its argument by value because nth_element reorders it. The index is size/4: with 16
// samples the fifth smallest, with 4 samples the second smallest.
EchoMonitor::Duration lowerQuartile(std::vector<EchoMonitor::Duration> samples)
{
    if (samples.empty())
        return EchoMonitor::Duration::zero();
    const auto quartile = samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 4);
    std::nth_element(samples.begin(), quartile, samples.end());
    return *quartile;
}
} // namespace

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

EchoMonitor::Duration EchoMonitor::typical() const { return lowerQuartile(samples_); }

void EchoMonitor::addAnswer(Duration took, int bytes)
{
    if (!answersJudged_ && static_cast<int>(answers_.size()) < kSamples)
        answers_.push_back(took - bytes * std::chrono::duration_cast<Duration>(kByteTime));
}

bool EchoMonitor::judgeAnswers()
{
    if (answersJudged_)
        return false;
    answersJudged_ = true;
    return static_cast<int>(answers_.size()) >= kMinSamples && typicalAnswer() > kAnswerSlowAbove;
}

EchoMonitor::Duration EchoMonitor::typicalAnswer() const { return lowerQuartile(answers_); }

void EchoMonitor::addExchange(Duration took, int commandBytes, int answerBytes)
{
    if (!exchangesJudged_ && static_cast<int>(exchanges_.size()) < kSamples)
        exchanges_.push_back({took, commandBytes, answerBytes});
}

bool EchoMonitor::judgeExchanges()
{
    if (exchangesJudged_)
        return false;
    exchangesJudged_ = true;
    return static_cast<int>(exchanges_.size()) >= kMinSamples && typicalExchange() > kAnswerSlowAbove;
}

EchoMonitor::Duration EchoMonitor::typicalExchange() const
{
    const auto byteTime = std::chrono::duration_cast<Duration>(kByteTime);
    // What each echo takes beyond its two bytes on the line, as the echoes typically do.
    const Duration echoExcess = std::max(Duration::zero(), typical() - 2 * byteTime);
    std::vector<Duration> delays;
    for (const Exchange& e : exchanges_)
        delays.push_back(e.took - (2 * e.commandBytes + e.answerBytes) * byteTime - e.commandBytes * echoExcess);
    return lowerQuartile(delays);
}

} // namespace hl
