#pragma once
// Faults that the simulated terminal can be told to show, for testing the PC side's error
// paths. A default-constructed Faults is a healthy terminal.
#include <cstdint>
#include <map>
#include <vector>

namespace hlsim {

struct Faults {
    bool noEcho = false;    // command bytes are not echoed (the wake-up is still answered)
    bool wrongEcho = false; // every echo is the byte sent XOR 0xFF
    bool badSum = false;    // the sum byte of every answer (not the wake-up) is off by one
    int statusBlock = -1;   // CMD_READ_BLOCK with this high byte answers with status 1 (sum right)
    long silentAfter = -1;  // after this many bytes received in all, nothing at all is sent any more; -1 never
    int pieceSize = 0;      // >0: each answer is sent in pieces of this many bytes ...
    int pieceGapMs = 0;     // ... with this pause between pieces
    int answerLimit = -1;   // >=0: at most this many bytes of each answer are sent (not the wake-up, not echoes)
    int wakeLength = 4;     // bytes in the wake-up answer (3 and 5 are faults)
    // After every clock read (the last exchange of a readout) the terminal records as if a
    // key were pressed: in event recording a press of F1 is logged at the clock's time, in
    // daily statistics the day being recorded gets a minute more on F1. For trying out what
    // a PC does when the terminal records between its read and its deletion.
    bool recordAfterClockRead = false;
    // Whole answer bytes for a command code, sent as given in place of the terminal's own
    // answer (no sum is computed, badSum does not apply; answerLimit still does). The
    // command itself still takes effect. A code of 0x0A replaces the wake-up answer.
    std::map<std::uint8_t, std::vector<std::uint8_t>> answerOverride;
};

} // namespace hlsim
