#pragma once
// The values that the pages of the setup editor edit, decoded from a setup image before the
// editor runs and encoded back into it when the user confirms. Page values are plain
// signed integers, check boxes 1/0, the storage method a radio index; they are not
// range-limited here: the pages refuse what they do not accept, and storing cuts each value
// to the width of its bytes.
#include "setup/core/SetupImage.h"

#include <QString>

#include <array>

namespace hlmini {

struct SetupEditValues {
    // "Ident Nummer"
    int ident = 0;

    // "Bezeichnung der F-Tasten": names of F1..F20, and the number of keys (-2..-1..0 for an
    // image that was never set up).
    std::array<QString, SetupImage::kKeyCount> names;
    int keyCount = 0;

    // "Grundeinstellung"
    int blinkDuration = 0;
    int acousticMessages = 0;      // 1 = on (flag bit 0 clear)
    int batteryEnabled = 0;        // 1 = enabled (flag bit 1 set)
    int switchOff = 0;
    int storageMethod = -1;        // 0 event recording, 1 daily statistics, -1 none

    // "Bestätigungsaufforderung"
    int largest1 = 0;
    int smallest1 = 0;
    int promptActive = 0;          // 1 = on (flag bit 2 clear)
    int largest23 = 0;
    int smallest23 = 0;
    int keyTimeout = 0;            // shares bytes 6-7 with smallest1
    int promptDuration = 0;
    int intervalCount = 0;
    int promptDuringInterruption = 0;

    bool operator==(const SetupEditValues&) const = default;
};

// Decodes every edited field of `image`. The smallest 1st interval and the key time-out are
// both loaded from bytes 6-7.
SetupEditValues LoadEditValues(const SetupImage& image);

// Encodes `values` into `image` in a fixed order: flags, switch-off, blink, storage method
// and prompt flag, 1st interval (smallest and span), 2nd/3rd interval, prompt duration and
// interval count, interruption flag, then - only with the prompt off - the key time-out into
// bytes 6-7 with the 1st span re-encoded against it, so the absolute largest 1st interval
// survives in either prompt state; then ident, key count and the 20 names. Each flag bit is
// changed alone; bytes no page edits are never touched.
// Returns false and leaves `image` unchanged when a name holds a character that
// Windows-1252 cannot hold. Names longer than 15 characters are cut to 15.
bool StoreEditValues(SetupImage& image, const SetupEditValues& values);

} // namespace hlmini
