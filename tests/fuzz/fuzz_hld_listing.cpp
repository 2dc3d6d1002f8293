// A .hld file opened as a readout document, then laid out as the listing with both measures
// (character counts and a proportional stand-in for font metrics) and written as export
// lines.
//
// Input 0xFF, then anything: the file as it stands, of any content and length (a short
// one is refused and changes nothing). Otherwise the file is assembled full-size from the
// input, so that the fuzzer mutates the bytes the program reads rather than 59492 bytes:
//   input[1..17)   the read-out fields 0x4000..0x400F (clock, flags, event count, version,
//                  read time)
//   input[17..19)  L, how many of the following bytes are the terminal memory (16 bit,
//                  little-endian, at most 8192)
//   then L bytes of memory from offset 0, then whole 8-byte events from 0x4100.
// The assembled file's counts go no further than the input, and no further than a few lines
// of each kind: the event count to the events given and at most kLines, the end pointer to
// the memory given and at most kLines day records. Every line is drawn by the same code; a
// listing of thousands of lines would make an input cost milliseconds, not microseconds.
#include "protocol/Protocol.h"
#include "readout/core/CHLminiDDoc.h"
#include "readout/core/EventListing.h"
#include "records/ExportLines.h"
#include "terminal/ConfigBlock.h"

#include "InputFile.h"

#include <QSize>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

using records::DataImage;

constexpr int kLines = 12;
constexpr std::size_t kHeader = 16;
constexpr std::size_t kMemoryAt = 1 + kHeader + 2;

// The file an input stands for.
QByteArray fileOf(const std::uint8_t* data, std::size_t size)
{
    if (size >= 1 && data[0] == 0xFF)
        return QByteArray(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    QByteArray file(DataImage::kSize, '\0');
    auto* image = reinterpret_cast<std::uint8_t*>(file.data());
    if (size < kMemoryAt)
        return file;
    std::copy(data + 1, data + 1 + kHeader, image + DataImage::kReadClock);
    const std::size_t stated = data[1 + kHeader] | std::size_t{data[2 + kHeader]} << 8;
    const std::size_t memory = std::min({stated, std::size_t{DataImage::kMemorySize}, size - kMemoryAt});
    std::copy(data + kMemoryAt, data + kMemoryAt + memory, image);
    const std::size_t rest = size - kMemoryAt - memory;
    const std::size_t events =
        std::min(rest / DataImage::kEventSize, std::size_t{static_cast<std::size_t>(DataImage::kMaxEvents)});
    std::copy(data + kMemoryAt + memory, data + kMemoryAt + memory + events * DataImage::kEventSize,
              image + DataImage::kEventTable);

    const int count = std::min({image[DataImage::kEventCount] | image[DataImage::kEventCount + 1] << 8,
                                static_cast<int>(events), kLines});
    image[DataImage::kEventCount] = static_cast<std::uint8_t>(count);
    image[DataImage::kEventCount + 1] = static_cast<std::uint8_t>(count >> 8);
    constexpr int kEnd = terminal::ConfigBlock::kEndPointer;
    const int end = std::min({image[kEnd] | image[kEnd + 1] << 8, 0x6000 + static_cast<int>(memory),
                              hl::kRecordStart + (kLines - 1) * DataImage::kDayRecordSize});
    image[kEnd] = static_cast<std::uint8_t>(end);
    image[kEnd + 1] = static_cast<std::uint8_t>(end >> 8);
    return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray file = fileOf(data, size);
    const QString path = WriteInputFile(QStringLiteral("input.hld"), reinterpret_cast<const std::uint8_t*>(file.data()),
                                        static_cast<std::size_t>(file.size()));

    static const DataImage kEmpty;
    hlminid::CHLminiDDoc doc;
    QString error;
    if (!doc.loadFile(path, &error)) {
        // A refused file changes nothing.
        if (doc.image() != kEmpty || error.isEmpty())
            std::abort();
        return 0;
    }
    if (file.size() < DataImage::kSize)
        std::abort();

    const std::time_t now = 1765558800;
    const QStringList lines = hlminid::ListingLines(doc.image(), now);
    if (lines.isEmpty())
        std::abort();
    const auto listing = hlminid::LayoutListing(doc.image(), [](const QString& text) {
        int width = 0;
        for (QChar c : text)
            width += c.isUpper() ? 9 : (c.isSpace() ? 3 : 6);
        return QSize(width, 13);
    }, now);
    (void)listing;
    const QByteArray rows = records::ExportRows(doc.image(), now);
    if (!rows.isEmpty() && !rows.endsWith('\n'))
        std::abort();
    return 0;
}
