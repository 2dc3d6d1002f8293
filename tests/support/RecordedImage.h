#pragma once
// A readout as the readout program holds it after "Daten lesen" from the simulator: the
// simulator's recording of `days` working days up to `now`, firmware 1.4, the clock read at
// `now`, the events decoded in event recording.
#include "link/TerminalTime.h"
#include "readout/core/DataImage.h"
#include "sim/Recording.h"

#include <algorithm>

namespace hltest {

inline hlminid::DataImage RecordedImage(int days, std::uint32_t seed, hlsim::Storage storage, std::time_t now,
                                        bool noonWithoutDate = true)
{
    hlsim::Memory memory = hlsim::DefaultMemory();
    hlsim::RecordingOptions options;
    options.days = days;
    options.seed = seed;
    options.storage = storage;
    options.now = now;
    options.noonWithoutDate = noonWithoutDate;
    hlsim::RecordDays(memory, options);
    hlminid::DataImage image;
    std::copy(memory.begin(), memory.end(), image.data());
    image[hlminid::DataImage::kVersionMajor] = 1;
    image[hlminid::DataImage::kVersionMinor] = 4;
    const auto clock = hl::TerminalTimeBytes(hl::TimeToTerminalTime(now));
    std::copy(clock.begin(), clock.end(), image.data() + hlminid::DataImage::kReadClock);
    image[hlminid::DataImage::kClockRead] = 1;
    if (image.eventRecording())
        image.DecodeEvents();
    return image;
}

} // namespace hltest
