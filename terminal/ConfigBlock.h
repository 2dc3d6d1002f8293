#pragma once
// The terminal's configuration block, memory 0x6000..0x6159 (image offsets 0..345), as both
// programs read it: the setup image holds it at its start, and so does the data image of a
// readout. A read-only view; it never owns or changes the bytes.
#include "terminal/RecordLayout.h"

#include <cstdint>
#include <string>

namespace terminal {

class ConfigBlock {
public:
    static constexpr int kSize = records::kStart; // 346: the records follow the block
    static constexpr int kKeySlots = 20;
    static constexpr int kNameWidth = 15;

    // Offsets.
    static constexpr int kFlags = 0;
    static constexpr int kIdent = 13;          // 32 bit big-endian
    static constexpr int kKeyCountPlus2 = 19;
    static constexpr int kEndPointer = 33;     // 16 bit, terminal address of the first free byte
    static constexpr int kNames = 35;          // 20 x 15 bytes

    // `bytes` must hold at least kSize bytes and outlive the view.
    explicit ConfigBlock(const std::uint8_t* bytes) : bytes_(bytes) {}

    // Storage method: a log of key presses and states (set) or one record per day (clear).
    bool eventRecording() const { return (bytes_[kFlags] & records::kEventRecordingFlag) != 0; }
    // Big-endian, as a signed 32-bit integer.
    std::int32_t ident() const;
    // The stored count byte minus 2, unclamped (-2 for a block never set up).
    int storedKeyCount() const { return bytes_[kKeyCountPlus2] - 2; }
    // The number of keys a listing shows: the stored count clamped to 0..20.
    int usedKeyCount() const;
    // Little-endian, unsigned.
    int endPointer() const { return bytes_[kEndPointer] + 256 * bytes_[kEndPointer + 1]; }
    // Name of key F(index + 1), index 0..19, as stored (Windows-1252): up to the first zero
    // byte, 15 bytes when the slot has none. Empty for an index outside 0..19.
    std::string keyNameBytes(int index) const;

private:
    const std::uint8_t* bytes_;
};

} // namespace terminal
