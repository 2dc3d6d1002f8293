#include "terminal/ConfigBlock.h"

#include <algorithm>

namespace terminal {

std::int32_t ConfigBlock::ident() const
{
    const std::uint32_t v = (std::uint32_t{bytes_[kIdent]} << 24) | (std::uint32_t{bytes_[kIdent + 1]} << 16)
                            | (std::uint32_t{bytes_[kIdent + 2]} << 8) | std::uint32_t{bytes_[kIdent + 3]};
    return static_cast<std::int32_t>(v);
}

int ConfigBlock::usedKeyCount() const { return std::clamp(storedKeyCount(), 0, kKeySlots); }

std::string ConfigBlock::keyNameBytes(int index) const
{
    if (index < 0 || index >= kKeySlots)
        return {};
    const std::uint8_t* begin = bytes_ + kNames + kNameWidth * index;
    const std::uint8_t* end = std::find(begin, begin + kNameWidth, std::uint8_t{0});
    return std::string(begin, end);
}

} // namespace terminal
