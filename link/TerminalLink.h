#pragma once
// The frame layer: the wake-up, the echoed command exchange and the end commands.
// Every function returns 1 for success and 0 for failure; what a failure means to the
// user (line error or checksum error) is the calling transaction's decision.
#include "link/EchoMonitor.h"
#include "link/LinkProfile.h"
#include "link/Protocol.h"
#include "link/SerialLine.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace hl {

// One transaction's open port with its command and answer buffers.
struct TerminalLink {
    explicit TerminalLink(const LinkProfile& profile) : profile(profile) {}

    std::unique_ptr<SerialLine> port;
    LinkProfile profile;
    std::uint8_t command[6] = {};
    std::uint8_t answer[kAnswerBufferSize] = {};
    // When set, the next exchange fails at once without touching the line.
    const std::atomic<bool>* abort = nullptr;
    // The first echoes' round trips. When they show a slow line (EchoMonitor), onSlowEcho
    // is called once with their median: after the first EchoMonitor::kSamples echoes, or
    // at the close when the transaction had fewer.
    EchoMonitor echoes;
    std::function<void(std::chrono::steady_clock::duration median)> onSlowEcho;

    bool aborted() const { return abort && abort->load(); }
};

// Opens `device` with the link's read time-out. Returns 1 with `link.port` open, or 0
// with no port left open.
int OpenComPort(TerminalLink& link, const std::string& device);

// Takes an already open line (a scripted one) as the transaction's port. Returns 1, or 0
// when `line` is null.
int OpenLine(TerminalLink& link, std::unique_ptr<SerialLine> line);

// Closes the port (idempotent), after judging the echoes timed so far.
void CloseComPort(TerminalLink& link);

// Writes 0A and reads asking for 5 bytes; exactly 4 bytes are a success. Up to 10 attempts;
// a failing system call ends at once. On success hands back the answer's bytes 1 and 2 as
// the firmware version where asked.
int WakeTerminal(TerminalLink& link, std::uint8_t* major = nullptr, std::uint8_t* minor = nullptr);

// Sends `commandLength` bytes one at a time, each followed by a read of its 1-byte echo
// (compared with the byte sent only when the profile says so), then reads the answer of
// `answerLength` bytes into `answer` in at most 8 read calls. Does not judge the answer.
int ExchangeCommand(TerminalLink& link, const std::uint8_t* command, std::uint8_t* answer,
                    int commandLength, int answerLength);

// Sends `frame` and reads its answer into link.answer.
int ExchangeFrame(TerminalLink& link, const Frame& frame, int answerLength);

// Whether a status answer (status, sum) says "accepted": status 0 and the sum right.
int StatusAccepted(const std::uint8_t* answer);

// CMD_END / CMD_END_DELETE: 1 only when the exchange succeeded, the status is 0 and the
// sum is right.
int SendEndCommand(TerminalLink& link);
int SendDeleteEndCommand(TerminalLink& link);

} // namespace hl
