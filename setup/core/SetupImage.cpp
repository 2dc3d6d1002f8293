#include "setup/core/SetupImage.h"

#include "terminal/NewConfiguration.h"

#include <algorithm>

namespace hlmini {

namespace {
// Index range of the key-name slots; anything outside reads as empty and is never written.
bool validKey(int index) { return index >= 0 && index < SetupImage::kKeyCount; }
int nameOffset(int index) { return SetupImage::kNames + SetupImage::kNameWidth * index; }
} // namespace

SetupImage SetupImage::NewImage()
{
    SetupImage image;
    terminal::WriteNewConfiguration(image.data());
    return image;
}

bool SetupImage::flag(Flag bit) const
{
    return ((bytes_[kFlags] >> static_cast<int>(bit)) & 1) != 0;
}

void SetupImage::setFlag(Flag bit, bool on)
{
    const auto mask = static_cast<std::uint8_t>(1u << static_cast<int>(bit));
    std::uint8_t flags = bytes_[kFlags];
    if (on)
        flags = static_cast<std::uint8_t>(flags | mask);
    else
        flags = static_cast<std::uint8_t>(flags & ~mask);
    bytes_[kFlags] = flags;
}

int SetupImage::get8(int offset) const { return (*this)[offset]; }

void SetupImage::set8(int offset, int value)
{
    (*this)[offset] = static_cast<std::uint8_t>(static_cast<unsigned>(value) & 0xFFu);
}

int SetupImage::get16(int offset) const
{
    return (*this)[offset] + 256 * (*this)[offset + 1];
}

void SetupImage::set16(int offset, int value)
{
    const auto v = static_cast<unsigned>(value);
    (*this)[offset] = static_cast<std::uint8_t>(v & 0xFFu);
    (*this)[offset + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFFu);
}

std::int32_t SetupImage::ident() const { return terminal::ConfigBlock(data()).ident(); }

void SetupImage::setIdent(std::int32_t ident)
{
    const auto v = static_cast<std::uint32_t>(ident);
    bytes_[kIdent] = static_cast<std::uint8_t>(v >> 24);
    bytes_[kIdent + 1] = static_cast<std::uint8_t>(v >> 16);
    bytes_[kIdent + 2] = static_cast<std::uint8_t>(v >> 8);
    bytes_[kIdent + 3] = static_cast<std::uint8_t>(v);
}

std::int64_t SetupImage::largestInterval(int base) const
{
    // Any stored exponent byte is accepted: the terminal takes the shift modulo 32, and a
    // mantissa of at most 255 shifted by at most 31 fits comfortably in 64 bits.
    const std::int64_t smallest = get16(base);
    const std::int64_t mantissa = (*this)[base + 2];
    const int shift = (*this)[base + 3] % 32;
    return smallest + (mantissa << shift);
}

void SetupImage::setSpan(int base, int difference)
{
    std::uint8_t mantissa = 0;
    std::uint8_t exponent = 0;
    EncodeSpan(difference, mantissa, exponent);
    (*this)[base + 2] = mantissa;
    (*this)[base + 3] = exponent;
}

void SetupImage::EncodeSpan(int difference, std::uint8_t& mantissa, std::uint8_t& exponent)
{
    // A negative difference (largest below smallest) cannot be represented; its low 8 bits
    // are stored as they come with exponent 0, which is what the terminal has always been
    // given for such input.
    int d = difference;
    int e = 0;
    while (d > 255) {
        d /= 2;
        ++e;
    }
    mantissa = static_cast<std::uint8_t>(static_cast<unsigned>(d) & 0xFFu);
    exponent = static_cast<std::uint8_t>(e);
}

int SetupImage::keyCount() const { return bytes_[kKeyCountPlus2] - 2; }

void SetupImage::setKeyCount(int count)
{
    bytes_[kKeyCountPlus2] = static_cast<std::uint8_t>((static_cast<unsigned>(count) + 2u) & 0xFFu);
}

int SetupImage::blinkDuration() const { return get16(kBlink) - 256; }

void SetupImage::setBlinkDuration(int seconds)
{
    set16(kBlink, static_cast<int>((static_cast<unsigned>(seconds) + 256u) & 0xFFFFu));
}

std::string SetupImage::keyNameBytes(int index) const { return terminal::ConfigBlock(data()).keyNameBytes(index); }

void SetupImage::setKeyNameBytes(int index, const std::string& bytes)
{
    if (!validKey(index))
        return;
    auto* slot = bytes_.data() + nameOffset(index);
    const std::size_t n = std::min<std::size_t>(bytes.size(), kNameWidth);
    std::fill(slot, slot + kNameWidth, std::uint8_t{0});
    std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n), slot);
}

void SetupImage::fixMarker()
{
    bytes_[kMarker] = 0x6B;
    bytes_[kMarker + 1] = 0x65;
}

} // namespace hlmini
