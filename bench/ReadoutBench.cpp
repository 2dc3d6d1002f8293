// The readout program's costs: decoding a full event log (2615 entries), laying out its
// listing and summing its working time per key and period, and the whole data read against the simulator paced at 9600 baud.
//
// The read should last no longer than its bytes on the wire (10 bits a byte, echoes and
// answers included: the wake-up, 32 blocks, the clock) plus the one read time-out that the
// successful wake-up waits (300 ms). Printed as a ratio to that bound.
#include "base/TextLines.h"
#include "protocol/Protocol.h"
#include "protocol/TerminalTime.h"
#include "records/DataImage.h"
#include "readout/core/EventListing.h"
#include "records/ExportLines.h"
#include "readout/core/ReadoutTransactions.h"
#include "records/TimeSummary.h"
#include "sim/PtySimulator.h"
#include "sim/Recording.h"
#include "MedianTime.h"
#include "TimedTransaction.h"

#include <QFontMetrics>
#include <QGuiApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

// At 9600 baud a 10-bit byte takes about 1.04 ms.
constexpr double kByteSeconds = 10.0 / 9600.0;


// The image a readout would yield: the simulator's memory after 400 recorded days up to `now`,
// version bytes 1 and 4, and the clock bytes of `now` marked as read.
records::DataImage fullLog(std::time_t now)
{
    hlsim::Memory memory = hlsim::DefaultMemory();
    hlsim::RecordingOptions options;
    options.days = 400;
    options.now = now;
    hlsim::RecordDays(memory, options);
    records::DataImage image;
    std::copy(memory.begin(), memory.end(), image.data());
    image[records::DataImage::kVersionMajor] = 1;
    image[records::DataImage::kVersionMinor] = 4;
    const auto clock = hl::TerminalTimeBytes(hl::TimeToTerminalTime(now));
    std::copy(clock.begin(), clock.end(), image.data() + records::DataImage::kReadClock);
    image[records::DataImage::kClockRead] = 1;
    return image;
}

void decodeAndLayout()
{
    const std::time_t now = std::time(nullptr);
    records::DataImage image = fullLog(now);
    // This one decode comes before any timing, so the printed end pointer and event count come
    // from a decoded image.
    image.DecodeEvents();
    std::printf("full log: end pointer %04X, %d events\n", image.config().endPointer(), image.eventCount());

    const QFontMetrics metrics{QFont()};
    const base::TextMeasure fontMeasure = [&metrics](const QString& text) {
        return QSize(metrics.horizontalAdvance(text), metrics.height());
    };
    // medianMs runs the lambda 200 times, sorts the times, and returns the middle one.
    const double decode = medianMs(200, [&] { image.DecodeEvents(); });
    const double characters = medianMs(200, [&] {
        // Each run decodes again, so these timings include decoding, as their labels say.
        image.DecodeEvents();
        hlminid::LayoutListing(image, base::CharacterMeasure(), now);
    });
    const double font = medianMs(200, [&] {
        image.DecodeEvents();
        hlminid::LayoutListing(image, fontMeasure, now);
    });
    // The export works on the image that the last layout run left decoded.
    const double exportRows = medianMs(200, [&] { records::ExportRows(image, now); });
    std::printf("%-44s %8.3f ms (median of 200)\n", "decode 2615 entries", decode);
    std::printf("%-44s %8.3f ms (goal < 2 ms)\n", "decode + listing layout, character measure", characters);
    std::printf("%-44s %8.3f ms (goal < 2 ms)\n", "decode + listing layout, font metrics", font);
    std::printf("%-44s %8.3f ms\n", "export rows", exportRows);
    for (const auto& [kind, name] : {std::pair{records::SummaryPeriod::Day, "sum per day, from the image"},
                                     std::pair{records::SummaryPeriod::Week, "sum per week, from the image"},
                                     std::pair{records::SummaryPeriod::Month, "sum per month, from the image"}}) {
        // The same 200-run median, once for each of the three summary periods.
        const double sum = medianMs(200, [&] { records::TimeSummary::FromImage(image, kind, now); });
        std::printf("%-44s %8.3f ms (goal < 1 ms)\n", name, sum);
    }
}

void dataRead()
{
    hlsim::Config config;
    config.baud = 9600;
    hlsim::PtySimulator sim(config);
    std::string error;
    if (!sim.start(&error)) {
        std::fprintf(stderr, "simulator: %s\n", error.c_str());
        return;
    }
    // The Readout profile's readTimeout is the time-out that the bound adds below.
    const hl::LinkProfile profile = hl::LinkProfile::Readout();
    const TimedTransaction read = RunTimed(hlminid::ReadData, sim.devicePath(), profile,
                                           std::make_shared<hl::TransferArea>(records::DataImage::kSize, 0));
    // For any final code other than TR_DONE, the code is printed and no ratio is computed.
    if (read.final != hl::TR_DONE) {
        std::printf("data read: final code %d\n", read.final);
        return;
    }
    // Following the header: the wake-up's one byte and four more, then for each of the 32 blocks
    // and for the clock, four command bytes, their four echoes and the answer.
    const int bytes = (1 + 4) + 32 * (4 + 4 + hl::kBlockAnswerLength) + (4 + 4 + hl::kClockAnswerLength);
    // For example, 9600 bytes would give 10 s on the wire plus the read time-out.
    const double bound = bytes * kByteSeconds + std::chrono::duration<double>(profile.readTimeout).count();
    std::printf("%-44s %8.3f s  bound %8.3f s  ratio %.3f (goal <= 1.05)\n", "data read at 9600 baud (300 ms)",
                read.seconds, bound, read.seconds / bound);
}

} // namespace

int main(int argc, char** argv)
{
    // The application object must exist before decodeAndLayout builds its QFont and QFontMetrics.
    QGuiApplication app(argc, argv);
    decodeAndLayout();
    dataRead();
    return 0;
}
