#pragma once
// A readout no terminal records but a file may hold: an event table of `events` events
// (at most DataImage::kMaxEvents) of random keys, each starting anywhere in the terminal's
// ninety years of half-days and lasting up to the longest duration a table entry holds
// (about 194 days). Its summary per day has tens of thousands of rows: the file that tells
// whether the work on a summary grows with its rows and no faster.
#include "records/DataImage.h"

#include <random>

namespace readouttest {

inline records::DataImage SpreadEventsImage(int events, std::uint32_t seed)
{
    records::DataImage image;
    image[0] = 0x08;  // event recording
    image[19] = 22;   // 20 keys
    image[records::DataImage::kEventCount] = static_cast<std::uint8_t>(events);
    image[records::DataImage::kEventCount + 1] = static_cast<std::uint8_t>(events >> 8);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> key(1, 20), halfDay(2, 0xFFFE), second(0, 43199), duration(0, 0xFFFFFF);
    for (int k = 0; k < events; ++k) {
        const int at = records::DataImage::kEventTable + records::DataImage::kEventSize * k;
        const std::uint32_t start = static_cast<std::uint32_t>(halfDay(random)) << 16 | static_cast<std::uint32_t>(second(random));
        const auto length = static_cast<std::uint32_t>(duration(random));
        image[at] = static_cast<std::uint8_t>(key(random));
        for (int b = 0; b < 4; ++b)
            image[at + 1 + b] = static_cast<std::uint8_t>(start >> (8 * b));
        for (int b = 0; b < 3; ++b)
            image[at + 5 + b] = static_cast<std::uint8_t>(length >> (8 * b));
    }
    return image;
}

} // namespace readouttest
