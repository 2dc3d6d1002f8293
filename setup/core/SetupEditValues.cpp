/*
 * Translates between a setup image and the plain values the edit page shows. LoadEditValues reads
 * flags, bytes and 16-bit fields into SetupEditValues, turning some flags round so that 1 means
 * on. StoreEditValues writes them back and returns false, leaving the image unchanged, only when a
 * key name cannot be converted to Windows-1252.
 */
#include "setup/core/SetupEditValues.h"

#include "terminal/Cp1252.h"

#include <cstdint>
#include <string>

namespace hlmini {

namespace {

// The int arithmetic of the page values: wraps instead of overflowing.
int Wrap(std::int64_t value)
{
    // Keeps the low 32 bits as two's complement: 4294967301 becomes 5, and -1 stays -1.
    return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

// Stores `smallest` at `base` and the span of `largest` against what now stands there.
void StoreInterval(SetupImage& image, int base, int smallest, int largest)
{
    image.set16(base, smallest);
    // The span is measured against what get16 reads back after the store, not against `smallest`
    // itself: smallest 10 and largest 25 store a span of 15.
    image.setSpan(base, Wrap(static_cast<std::int64_t>(largest) - image.get16(base)));
}

} // namespace

SetupEditValues LoadEditValues(const SetupImage& image)
{
    SetupEditValues v;
    // AcousticOff set gives 0 here, so 1 means messages on; storageMethod below likewise gives 0
    // for event recording.
    v.acousticMessages = image.flag(SetupImage::AcousticOff) ? 0 : 1;
    v.batteryEnabled = image.flag(SetupImage::BatteryEnabled) ? 1 : 0;
    v.switchOff = image.get16(SetupImage::kSwitchOff);
    v.blinkDuration = image.blinkDuration();
    v.storageMethod = image.flag(SetupImage::EventRecording) ? 0 : 1;

    v.promptActive = image.flag(SetupImage::PromptOff) ? 0 : 1;
    v.largest1 = Wrap(image.largestInterval(SetupImage::kSmallest1));
    v.smallest1 = image.get16(SetupImage::kSmallest1);
    v.largest23 = Wrap(image.largestInterval(SetupImage::kSmallest23));
    v.smallest23 = image.get16(SetupImage::kSmallest23);
    // The key timeout is read from the same field as smallest1.
    v.keyTimeout = image.get16(SetupImage::kSmallest1);
    v.promptDuration = image.get8(SetupImage::kPromptDuration);
    v.intervalCount = image.get8(SetupImage::kIntervalCount);
    v.promptDuringInterruption = image.flag(SetupImage::PromptDuringInterruption) ? 1 : 0;

    v.ident = image.ident();
    v.keyCount = image.keyCount();
    for (int k = 0; k < SetupImage::kKeyCount; ++k)
        v.names[static_cast<std::size_t>(k)] = terminal::FromCp1252(image.keyNameBytes(k));
    return v;
}

bool StoreEditValues(SetupImage& image, const SetupEditValues& v)
{
    // Convert every name first, so a refused name leaves the whole image untouched.
    std::array<std::string, SetupImage::kKeyCount> nameBytes;
    for (int k = 0; k < SetupImage::kKeyCount; ++k) {
        const auto i = static_cast<std::size_t>(k);
        // Each name is cut to kNameWidth characters before it is converted.
        if (!terminal::ToCp1252(v.names[i].left(SetupImage::kNameWidth), &nameBytes[i]))
            return false;
    }

    image.setFlag(SetupImage::AcousticOff, v.acousticMessages == 0);
    image.setFlag(SetupImage::BatteryEnabled, v.batteryEnabled != 0);
    image.set16(SetupImage::kSwitchOff, v.switchOff);
    image.setBlinkDuration(v.blinkDuration);
    image.setFlag(SetupImage::EventRecording, v.storageMethod == 0);
    image.setFlag(SetupImage::PromptOff, v.promptActive == 0);
    StoreInterval(image, SetupImage::kSmallest1, v.smallest1, v.largest1);
    StoreInterval(image, SetupImage::kSmallest23, v.smallest23, v.largest23);
    image.set8(SetupImage::kPromptDuration, v.promptDuration);
    image.set8(SetupImage::kIntervalCount, v.intervalCount);
    image.setFlag(SetupImage::PromptDuringInterruption, v.promptDuringInterruption != 0);
    // This runs after the first interval store, so with the prompt off the key timeout replaces
    // smallest1, and the span is measured again against it with the same largest1.
    if (v.promptActive == 0)
        StoreInterval(image, SetupImage::kSmallest1, v.keyTimeout, v.largest1);
    image.setIdent(v.ident);
    image.setKeyCount(v.keyCount);
    // The names are written last, from bytes that have all been converted already.
    for (int k = 0; k < SetupImage::kKeyCount; ++k)
        image.setKeyNameBytes(k, nameBytes[static_cast<std::size_t>(k)]);
    return true;
}

} // namespace hlmini
