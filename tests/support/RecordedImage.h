#pragma once
// A readout as the simulator records it: `days` working days ending at `now`, read at
// `now` from a terminal with firmware 1.4; in event recording decoded as after a read.
#include "LogImage.h"
#include "records/DataImage.h"
#include "sim/Recording.h"

#include <algorithm>

namespace readouttest {

inline records::DataImage RecordedImage(int days, std::uint32_t seed, hlsim::Storage storage, std::time_t now,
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
    records::DataImage image;
    std::copy(memory.begin(), memory.end(), image.data());
    image[records::DataImage::kVersionMajor] = 1;
    image[records::DataImage::kVersionMinor] = 4;
    setReadClock(image, hl::TimeToTerminalTime(now));
    if (image.eventRecording())
        image.DecodeEvents();
    return image;
}

} // namespace readouttest
