#pragma once
// The terminal faults of the line and the exit status (the final code, 0 for success) that
// each of the setup program's transactions ends with under them, whatever carries the line:
// a serial port, a raw TCP server or an RFC 2217 server.
#include "sim/Faults.h"

#include <iterator>
#include <string>
#include <vector>

namespace hltest {

// The transactions, in the order of FaultCase::expected: hlctl's command and its arguments
// ("OUT" the file read-setup writes, "IN" the file write-setup reads).
struct FaultTransaction {
    const char* name;
    std::vector<std::string> args;
    bool writesFile;
};
inline const FaultTransaction kFaultTransactions[] = {
    {"info", {"info"}, false},
    {"read-setup", {"read-setup", "OUT"}, true},
    {"write-setup", {"write-setup", "IN"}, false},
    {"read-clock", {"read-clock"}, false},
    {"set-clock", {"set-clock"}, false},
    // The deletion itself: without --force the command reads the terminal's state first.
    {"delete-data", {"delete-data", "--force"}, false},
};
enum FaultTransactionIndex { Info, ReadSetup, WriteSetup, ReadClock, SetClock, DeleteData };
inline constexpr std::size_t kFaultTransactionCount = std::size(kFaultTransactions);

struct FaultCase {
    const char* name;
    hlsim::Faults faults;
    int expected[kFaultTransactionCount]; // exit status per transaction
};

inline hlsim::Faults MakeFaults(void (*set)(hlsim::Faults&))
{
    hlsim::Faults f;
    set(f);
    return f;
}

inline const std::vector<FaultCase>& LineFaultCases()
{
    static const std::vector<FaultCase> cases{
        {"no echo", MakeFaults([](auto& f) { f.noEcho = true; }), {0, 6, 6, 6, 6, 6}},
        // The setup program does not compare echoes.
        {"wrong echo", MakeFaults([](auto& f) { f.wrongEcho = true; }), {0, 0, 0, 0, 0, 0}},
        {"bad sum", MakeFaults([](auto& f) { f.badSum = true; }), {0, 9, 9, 9, 9, 9}},
        // The deletion reads the configuration block (the storage method) before it clears.
        {"status on block 60", MakeFaults([](auto& f) { f.statusBlock = 0x60; }), {0, 9, 9, 0, 0, 9}},
        {"status on block 61", MakeFaults([](auto& f) { f.statusBlock = 0x61; }), {0, 9, 0, 0, 0, 0}},
        {"silent from the start", MakeFaults([](auto& f) { f.silentAfter = 0; }), {6, 6, 6, 6, 6, 6}},
        {"silent in the first frame", MakeFaults([](auto& f) { f.silentAfter = 3; }), {0, 6, 6, 6, 6, 6}},
        {"silent after 40 bytes", MakeFaults([](auto& f) { f.silentAfter = 40; }), {0, 0, 6, 0, 0, 6}},
        {"answers in pieces", MakeFaults([](auto& f) { f.pieceSize = 7; f.pieceGapMs = 10; }), {0, 0, 0, 0, 0, 0}},
        {"short answers", MakeFaults([](auto& f) { f.answerLimit = 3; }), {0, 6, 6, 6, 0, 6}},
        {"wake-up of 3 bytes", MakeFaults([](auto& f) { f.wakeLength = 3; }), {6, 6, 6, 6, 6, 6}},
        {"wake-up of 5 bytes", MakeFaults([](auto& f) { f.wakeLength = 5; }), {6, 6, 6, 6, 6, 6}},
    };
    return cases;
}

} // namespace hltest
