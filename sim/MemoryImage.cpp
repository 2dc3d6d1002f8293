#include "sim/MemoryImage.h"

#include "terminal/NewConfiguration.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace hlsim {

Memory DefaultMemory()
{
    Memory m{};
    terminal::WriteNewConfiguration(m.data());
    // End pointer: the first byte of the record memory, nothing recorded.
    m[33] = 0x5A;
    m[34] = 0x61;
    return m;
}

namespace {
constexpr std::size_t kRawSize = std::tuple_size_v<Memory>;
constexpr std::size_t kReadoutFileSize = 59492;
constexpr std::size_t kSetupFileSize = 562;
constexpr std::size_t kSetupMemoryBytes = 512;
} // namespace

bool LoadMemoryFile(const std::string& path, Memory* memory, std::string* error)
{
    auto fail = [&](const std::string& why) {
        if (error)
            *error = path + ": " + why;
        return false;
    };
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return fail(std::strerror(errno));
    // Read one byte past the largest accepted size, so an oversized file is told apart
    // without reading all of it.
    std::vector<std::uint8_t> bytes(kReadoutFileSize + 1);
    const std::size_t n = std::fread(bytes.data(), 1, bytes.size(), f);
    const bool readError = std::ferror(f) != 0;
    std::fclose(f);
    if (readError)
        return fail("read error");

    Memory loaded{};
    switch (n) {
    case kRawSize:
    case kReadoutFileSize:
        std::memcpy(loaded.data(), bytes.data(), kRawSize);
        break;
    case kSetupFileSize:
        std::memcpy(loaded.data(), bytes.data(), kSetupMemoryBytes);
        break;
    default:
        return fail("unexpected size" + std::string(n > kReadoutFileSize ? " (more than 59492 bytes)" : " of " + std::to_string(n) + " bytes") +
                    "; expected 8192 (memory dump), 562 (.hlm) or 59492 (.hld)");
    }
    *memory = loaded;
    return true;
}

} // namespace hlsim
