#pragma once
// The terminal's answer to CMD_READ_CLOCK for a given clock value: four bytes, then the sum.
#include "protocol/Protocol.h"
#include "protocol/TerminalTime.h"

#include <vector>

inline std::vector<std::uint8_t> ClockAnswer(hl::TerminalTime t)
{
    const auto bytes = hl::TerminalTimeBytes(t);
    std::vector<std::uint8_t> answer(bytes.begin(), bytes.end());
    answer.push_back(hl::ByteSum(answer.data(), 4));
    return answer;
}
