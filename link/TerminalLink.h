#pragma once
// The frame layer: the wake-up, the echoed command exchange and the end commands.
//
// One error contract for the whole link layer: every function that can fail returns a
// TransferCode, TR_DONE when it succeeded and otherwise the final code that the transaction
// reports for this failure (TR_LINE_ERROR, TR_CHECK_ERROR, TR_PORT_ERROR), so that a
// transaction passes any failure on unchanged. What each may return is written above it.
#include "link/EchoMonitor.h"
#include "link/LinkProfile.h"
#include "link/OpenError.h"
#include "link/SerialLine.h"
#include "link/TransferJob.h"
#include "protocol/Protocol.h"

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
    // Why the last OpenComPort failed; OpenError::None after a successful open. The
    // reason's own words where it has some (OpenError.h), else empty.
    OpenError openError = OpenError::None;
    std::string openDetail;
    std::uint8_t command[6] = {};
    std::uint8_t answer[kAnswerBufferSize] = {};
    // When set, the next exchange fails at once without touching the line (one already
    // sending its frame sends it whole).
    const std::atomic<bool>* abort = nullptr;
    // Whether the port is a network serial server (OpenComPort sets it).
    bool network = false;
    // The first echoes' round trips and answers' delays. When they show a slow line
    // (EchoMonitor), onSlowEcho is called once with the echoes' typical round trip, and, on
    // a network line, onSlowAnswer once with the answers' typical delay, or when the answers
    // are quick the whole exchanges' (a server that holds echoes back; a local line's answers
    // wait for the terminal alone): after the first EchoMonitor::kSamples of them, or at the
    // close when the transaction had fewer.
    EchoMonitor echoes;
    std::function<void(std::chrono::steady_clock::duration echo)> onSlowEcho;
    std::function<void(std::chrono::steady_clock::duration delay)> onSlowAnswer;

    bool aborted() const { return abort && abort->load(); }
};

// Opens `device` (a local serial device, or a network serial server: DeviceAddress) with
// the link's read time-out.
// Returns: TR_DONE with `link.port` open; TR_PORT_ERROR with no port left open and
// `link.openError` saying why (no such device, in use, a configuration step refused, a
// malformed name, a server that cannot be reached).
TransferCode OpenComPort(TerminalLink& link, const std::string& device);

// Takes an already open line (a scripted one) as the transaction's port.
// Returns: TR_DONE; TR_PORT_ERROR when `line` is null (`link.openError` is then Missing).
TransferCode OpenLine(TerminalLink& link, std::unique_ptr<SerialLine> line);

// Closes the port (idempotent), after judging the echoes and answers timed so far.
void CloseComPort(TerminalLink& link);

// Drops what the line holds unread (a late answer to an earlier attempt), writes 0A and
// reads asking for 5 bytes; exactly 4 bytes are a success. Up to 10 attempts; a failing
// system call ends at once. On success hands back the answer's bytes 1 and 2 as
// the firmware version where asked.
// Returns: TR_DONE; TR_LINE_ERROR when no attempt was answered with 4 bytes.
TransferCode WakeTerminal(TerminalLink& link, std::uint8_t* major = nullptr, std::uint8_t* minor = nullptr);

// Sends `commandLength` bytes one at a time, each followed by a read of its 1-byte echo
// (SerialLine::readEcho; compared with the byte sent only when the profile says so), then reads the answer of
// `answerLength` bytes into `answer` in at most 8 read calls. Does not judge the answer.
// Returns: TR_DONE when every echo and the whole answer arrived; TR_LINE_ERROR otherwise
// (and at once when the link is aborted; an abort that comes while the frame is being sent
// lets the frame go out whole first).
TransferCode ExchangeCommand(TerminalLink& link, const std::uint8_t* command, std::uint8_t* answer,
                             int commandLength, int answerLength);

// Sends `frame` and reads its answer into link.answer. Returns as ExchangeCommand.
TransferCode ExchangeFrame(TerminalLink& link, const Frame& frame, int answerLength);

// Sends `frame` and reads its status answer (status, sum) into link.answer.
// Returns: TR_DONE when the terminal accepted it (status 0, sum right); TR_CHECK_ERROR when
// it answered otherwise; TR_LINE_ERROR when the exchange failed.
TransferCode ExchangeStatusFrame(TerminalLink& link, const Frame& frame);

// CMD_END / CMD_END_DELETE.
// Returns: TR_DONE when the terminal accepted it; TR_LINE_ERROR otherwise, a refusal
// included (an end that is not acknowledged leaves the terminal in an unknown state).
TransferCode SendEndCommand(TerminalLink& link);
TransferCode SendDeleteEndCommand(TerminalLink& link);

} // namespace hl
