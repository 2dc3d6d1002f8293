// DecodeEvents on arbitrary logs: the input gives the firmware version (2 bytes), the end
// pointer (2 bytes, little-endian), the read-out clock (4 bytes) and then the record memory
// from its start. Decoding never reads or writes outside the image, never changes the log,
// gives the same table twice, and the listing and the export accept what it wrote.
//
// The listing and the export take the first kListed events of the table: their code is the
// same for every event, and a full table (thousands of events, each a few strings) would
// make an input cost milliseconds instead of microseconds.
#include "records/DataImage.h"
#include "readout/core/EventListing.h"
#include "records/ExportLines.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

using records::DataImage;

constexpr int kListed = 8;

void setEventCount(DataImage& image, int n)
{
    image[DataImage::kEventCount] = static_cast<std::uint8_t>(n);
    image[DataImage::kEventCount + 1] = static_cast<std::uint8_t>(n >> 8);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 8)
        return 0;
    DataImage image;
    image[0] = 0x08;
    image[19] = 22;
    image[DataImage::kVersionMajor] = data[0];
    image[DataImage::kVersionMinor] = data[1];
    image[33] = data[2];
    image[34] = data[3];
    std::copy(data + 4, data + 8, image.data() + DataImage::kReadClock);
    image[DataImage::kClockRead] = 1;
    const std::size_t log = std::min<std::size_t>(size - 8, DataImage::kMemorySize - DataImage::kRecords);
    std::copy(data + 8, data + 8 + log, image.data() + DataImage::kRecords);

    // The memory and the read-out fields before, and the table after the first decoding:
    // what must not change.
    std::array<std::uint8_t, DataImage::kMemorySize> memory;
    std::copy(image.data(), image.data() + DataImage::kMemorySize, memory.begin());
    const std::uint8_t* fields = image.data() + DataImage::kReadClock;
    const std::array<std::uint8_t, 5> clock{fields[0], fields[1], fields[2], fields[3], fields[4]};
    image.DecodeEvents();
    if (!std::equal(memory.begin(), memory.end(), image.data()) || !std::equal(clock.begin(), clock.end(), fields))
        std::abort();
    const int events = image.storedEventCount();
    if (events > DataImage::kMaxEntries)
        std::abort();
    const std::uint8_t* table = image.data() + DataImage::kEventTable;
    const std::vector<std::uint8_t> once(table, table + DataImage::kEventSize * events);
    image.DecodeEvents();
    if (image.storedEventCount() != events || !std::equal(once.begin(), once.end(), table) ||
        !std::equal(memory.begin(), memory.end(), image.data()))
        std::abort();

    const int listed = std::min(events, kListed);
    setEventCount(image, listed);
    const std::time_t now = 1765558800;
    (void)hlminid::ListingLines(image, now);
    const QByteArray rows = records::ExportRows(image, now);
    if (rows.count('\n') != listed)
        std::abort();
    return 0;
}
