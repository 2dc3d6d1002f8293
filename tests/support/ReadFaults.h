#pragma once
// The simulated terminal's faults that end a data read, with the final code each gives and
// the number of blocks read before it (-1: the wake-up failed).
#include "link/TransferJob.h"
#include "protocol/Protocol.h"
#include "sim/Faults.h"

#include <vector>

namespace readouttest {

struct ReadFault {
    const char* name;
    hlsim::Faults faults;
    int final;
    int blocksRead;
};

inline std::vector<ReadFault> ReadFaults()
{
    std::vector<ReadFault> cases;
    auto add = [&](const char* name, auto change, int final, int blocksRead) {
        hlsim::Faults faults;
        change(faults);
        cases.push_back({name, faults, final, blocksRead});
    };
    add("status byte 1 at 0x7100", [](hlsim::Faults& f) { f.statusBlock = 0x71; }, hl::TR_CHECK_ERROR, 17);
    add("wrong block sum", [](hlsim::Faults& f) { f.badSum = true; }, hl::TR_CHECK_ERROR, 0);
    add("wrong clock sum", [](hlsim::Faults& f) { f.answerOverride[hl::CMD_READ_CLOCK] = {1, 2, 3, 4, 0}; },
        hl::TR_CHECK_ERROR, 32);
    // Bytes received before silence: the wake-up, then 4 a block frame.
    add("silent in a block", [](hlsim::Faults& f) { f.silentAfter = 1 + 4 * 5 + 2; }, hl::TR_LINE_ERROR, 5);
    add("silent at the clock", [](hlsim::Faults& f) { f.silentAfter = 1 + 4 * 32 + 1; }, hl::TR_LINE_ERROR, 32);
    add("short block answer", [](hlsim::Faults& f) { f.answerLimit = 200; }, hl::TR_LINE_ERROR, 0);
    add("echo not the byte sent", [](hlsim::Faults& f) { f.wrongEcho = true; }, hl::TR_LINE_ERROR, 0);
    add("no terminal", [](hlsim::Faults& f) { f.silentAfter = 0; }, hl::TR_LINE_ERROR, -1);
    return cases;
}

} // namespace readouttest
