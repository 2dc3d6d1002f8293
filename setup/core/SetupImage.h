#pragma once
// The setup program's whole model of a terminal's configuration: 562 bytes. Bytes 0..511
// are the terminal's memory 0x6000..0x61FF; 512..561 exist on the PC only (read marker,
// firmware version). Every value is decoded from and encoded into these bytes when it is
// needed; no decoded copy exists.
#include "terminal/ConfigBlock.h"

#include <array>
#include <cstdint>
#include <string>

namespace hlmini {

class SetupImage {
public:
    static constexpr int kSize = 562;
    static constexpr int kBlockCount = 2;
    static constexpr int kKeyCount = terminal::ConfigBlock::kKeySlots;
    static constexpr int kNameWidth = terminal::ConfigBlock::kNameWidth;

    // Offsets.
    static constexpr int kFlags = terminal::ConfigBlock::kFlags;
    static constexpr int kPromptDuration = 1;   // 8 bit
    static constexpr int kSmallest23 = 2;       // 16 bit; span at 4 (mantissa), 5 (exponent)
    static constexpr int kSmallest1 = 6;        // 16 bit; span at 8, 9; also the key time-out
    static constexpr int kIntervalCount = 10;   // 8 bit
    static constexpr int kSwitchOff = 11;       // 16 bit
    static constexpr int kIdent = terminal::ConfigBlock::kIdent;           // 32 bit big-endian
    static constexpr int kMarker = 17;          // 0x6B 0x65
    static constexpr int kKeyCountPlus2 = terminal::ConfigBlock::kKeyCountPlus2;
    static constexpr int kBlink = 20;           // 16 bit, seconds + 256
    static constexpr int kEndPointer = terminal::ConfigBlock::kEndPointer;      // 16 bit
    static constexpr int kNames = terminal::ConfigBlock::kNames;           // 20 x 15 bytes
    static constexpr int kReadMarker = 512;
    static constexpr int kVersionMajor = 513;
    static constexpr int kVersionMinor = 514;
    static constexpr int kVersionKnown = 515;

    // Flag bits of byte 0. Bits 0 and 2 store the switched-off state.
    enum Flag : int {
        AcousticOff = 0,
        BatteryEnabled = 1,
        PromptOff = 2,
        EventRecording = 3,
        PromptDuringInterruption = 4,
    };

    // All zero.
    SetupImage() = default;
    // The image of a new document: all zero but the defaults (flags 0x0E, prompt 232 s,
    // 1st interval 65000..65044 s, switch-off 65000 s, marker, 20 keys, blink 42944 s).
    static SetupImage NewImage();

    std::uint8_t* data() { return bytes_.data(); }
    const std::uint8_t* data() const { return bytes_.data(); }
    std::uint8_t& operator[](int offset) { return bytes_[static_cast<std::size_t>(offset)]; }
    std::uint8_t operator[](int offset) const { return bytes_[static_cast<std::size_t>(offset)]; }
    bool operator==(const SetupImage&) const = default;

    // Changes one bit alone; bits 5..7 keep their value.
    bool flag(Flag bit) const;
    void setFlag(Flag bit, bool on);

    int get8(int offset) const;
    void set8(int offset, int value);   // low 8 bits
    int get16(int offset) const;        // little-endian, unsigned
    void set16(int offset, int value);  // low 16 bits

    // Big-endian, as a signed 32-bit integer.
    std::int32_t ident() const;
    void setIdent(std::int32_t ident);

    // smallest + (mantissa << (exponent mod 32)); base 6 for the 1st interval, 2 for the
    // 2nd/3rd (mantissa and exponent follow the base).
    std::int64_t largestInterval(int base) const;
    // Stores the difference largest - smallest as mantissa and exponent after `base`.
    void setSpan(int base, int difference);

    int keyCount() const;          // byte 19 - 2; -2 for an image never set up
    void setKeyCount(int count);   // byte 19 = count + 2 (low 8 bits)
    int blinkDuration() const;     // 16-bit value at 20 minus 256; negative below 256
    void setBlinkDuration(int seconds);

    // Key names as stored bytes (Windows-1252), index 0..19 for F1..F20: up to the first
    // zero byte, 15 bytes when the slot has none.
    std::string keyNameBytes(int index) const;
    // Copies at most 15 bytes and zero-fills the rest of the slot; neighbours untouched.
    void setKeyNameBytes(int index, const std::string& bytes);

    // Bytes 17-18 = 0x6B 0x65.
    void fixMarker();

    // Span encoding: halve the difference until it fits 8 bits.
    static void EncodeSpan(int difference, std::uint8_t& mantissa, std::uint8_t& exponent);

private:
    std::array<std::uint8_t, kSize> bytes_{};
};

} // namespace hlmini
