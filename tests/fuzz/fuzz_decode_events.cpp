// DecodeEvents on arbitrary logs: the input gives the firmware version (2 bytes), the end
// pointer (2 bytes, little-endian), the read-out clock (4 bytes) and then the record memory
// from its start. Decoding never reads or writes outside the image, never changes the log,
// gives the same table twice, and the listing and the export accept what it wrote.
#include "readout/core/DataImage.h"
#include "readout/core/EventListing.h"
#include "readout/core/ExportLines.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 8)
        return 0;
    hlminid::DataImage image;
    image[0] = 0x08;
    image[19] = 22;
    image[hlminid::DataImage::kVersionMajor] = data[0];
    image[hlminid::DataImage::kVersionMinor] = data[1];
    image[33] = data[2];
    image[34] = data[3];
    std::copy(data + 4, data + 8, image.data() + hlminid::DataImage::kReadClock);
    image[hlminid::DataImage::kClockRead] = 1;
    const std::size_t log = std::min<std::size_t>(size - 8, hlminid::DataImage::kMemorySize - hlminid::DataImage::kRecords);
    std::copy(data + 8, data + 8 + log, image.data() + hlminid::DataImage::kRecords);

    const hlminid::DataImage before = image;
    image.DecodeEvents();
    if (!std::equal(before.data(), before.data() + hlminid::DataImage::kMemorySize, image.data()))
        std::abort();
    if (image.storedEventCount() > hlminid::DataImage::kMaxEntries)
        std::abort();
    const hlminid::DataImage once = image;
    image.DecodeEvents();
    if (!(image == once))
        std::abort();

    const std::time_t now = 1765558800;
    (void)hlminid::ListingLines(image, now);
    const QByteArray rows = hlminid::ExportRows(image, now);
    if (rows.count('\n') != image.eventCount())
        std::abort();
    return 0;
}
