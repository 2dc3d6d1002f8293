#pragma once
// The four ports COM1..COM4 of the original programs, each mapped to a device path.
#include <array>
#include <string>

namespace hl {

struct PortTable {
    std::array<std::string, 4> devices{"/dev/ttyS0", "/dev/ttyS1", "/dev/ttyS2", "/dev/ttyS3"};

    // An index below 0 or above 3 selects index 0.
    static int clamp(int index) { return (index < 0 || index > 3) ? 0 : index; }
    const std::string& device(int index) const { return devices[static_cast<std::size_t>(clamp(index))]; }
};

} // namespace hl
