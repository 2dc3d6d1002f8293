/*
 * Opens the line a transaction talks over and runs the terminal's frame protocol on it: a wake-up,
 * then exchanges in which each command byte is written and its echo read before the next byte,
 * followed by the answer. OpenComPort chooses a TCP or a local serial line from the parsed address
 * and records whether it is a network one. Every exchange times its echoes and answers into
 * link.echoes, which is judged once enough samples are gathered and again at CloseComPort. All
 * exchanges share link.command and link.answer, so an answer stays valid only until the next
 * exchange.
 */
#include "link/TerminalLink.h"

#include "link/DeviceAddress.h"
#include "link/PosixSerialLine.h"
#include "link/TcpSerialLine.h"

#include <optional>

namespace hl {

namespace {
constexpr int kWakeAttempts = 10;
// Bounds the wait for an answer: a line that keeps returning short or empty reads still gives up
// after 8 read calls instead of looping on.
constexpr int kAnswerReadCalls = 8;

void judgeEchoes(TerminalLink& link)
{
    if (link.echoes.judge() && link.onSlowEcho)
        link.onSlowEcho(link.echoes.typical());
}

// The answer judgement runs even on a local line; only the callback needs `network`. The exchange
// judgement is consulted only when the answer branch did not fire.
void judgeAnswers(TerminalLink& link)
{
    // Held answers, else held echoes: either way the server holds short packets back.
    if (link.echoes.judgeAnswers() && link.network && link.onSlowAnswer)
        link.onSlowAnswer(link.echoes.typicalAnswer());
    else if (link.echoes.judgeExchanges() && link.network && link.onSlowAnswer)
        link.onSlowAnswer(link.echoes.typicalExchange());
}
} // namespace

TransferCode OpenComPort(TerminalLink& link, const std::string& device)
{
    const std::optional<DeviceAddress> address = DeviceAddress::Parse(device);
    // The detail and the network flag are reset before anything can fail, so a failed open never
    // keeps the previous open's values.
    link.openDetail.clear();
    link.network = false;
    if (!address)
        link.openError = OpenError::Invalid;
    else if ((link.network = address->network()))
        link.port = TcpSerialLine::open(*address, link.profile.readTimeout, &link.openError,
                                        TcpSerialLine::kConnectTimeout, &link.openDetail);
    else
        link.port = PosixSerialLine::open(device, link.profile.readTimeout, &link.openError);
    // Every open failure maps to TR_PORT_ERROR; `link.openError` tells the failures apart.
    return link.port ? TR_DONE : TR_PORT_ERROR;
}

TransferCode OpenLine(TerminalLink& link, std::unique_ptr<SerialLine> line)
{
    link.port = std::move(line);
    link.openDetail.clear();
    link.openError = link.port ? OpenError::None : OpenError::Missing;
    return link.port ? TR_DONE : TR_PORT_ERROR;
}

void CloseComPort(TerminalLink& link)
{
    // Judging only while a port is held means a second close reports nothing again. A transaction
    // too short to fill the monitor is judged here.
    if (link.port) {
        judgeEchoes(link);
        judgeAnswers(link);
    }
    link.port.reset();
}

TransferCode WakeTerminal(TerminalLink& link, std::uint8_t* major, std::uint8_t* minor)
{
    if (!link.port)
        return TR_LINE_ERROR;
    const std::uint8_t wake = CMD_WAKE_UP;
    for (int attempt = 0; attempt < kWakeAttempts; ++attempt) {
        if (link.aborted())
            return TR_LINE_ERROR;
        // Draining first keeps a late 4-byte answer to the previous attempt from counting as this
        // attempt's answer.
        if (const TransferCode code = link.port->drainInput(); code != TR_DONE)
            return code;
        if (const TransferCode code = link.port->write(&wake, 1); code != TR_DONE)
            return code;
        // The terminal answers with 4 bytes; asking for 5 makes every attempt last one
        // full read time-out, which is the pace the terminal expects.
        int got = 0;
        if (const TransferCode code = link.port->read(link.answer, kWakeAnswerLength + 1, &got); code != TR_DONE)
            return code;
        // Anything other than exactly 4 bytes, for example 3 bytes after a time-out, moves on to
        // the next attempt.
        if (got == kWakeAnswerLength) {
            if (major)
                *major = link.answer[1];
            if (minor)
                *minor = link.answer[2];
            return TR_DONE;
        }
    }
    return TR_LINE_ERROR;
}

TransferCode ExchangeCommand(TerminalLink& link, const std::uint8_t* command, std::uint8_t* answer,
                             int commandLength, int answerLength)
{
    // An answer longer than `link.answer` is refused before any byte is written.
    if (!link.port || answerLength > kAnswerBufferSize || answerLength < 0)
        return TR_LINE_ERROR;
    // An abort ends the exchange before its frame or while its answer is awaited, never
    // inside the frame: the terminal would take the next transaction's wake-up byte (0A) as
    // the missing rest of a half-sent frame, a write of 0A where a 0 was meant.
    if (link.aborted())
        return TR_LINE_ERROR;
    const auto first = std::chrono::steady_clock::now();
    auto lastEcho = first;
    for (int i = 0; i < commandLength; ++i) {
        const auto written = std::chrono::steady_clock::now();
        if (const TransferCode code = link.port->write(&command[i], 1); code != TR_DONE)
            return code;
        // The echo lands in the answer's first byte, which the answer then overwrites.
        int echoed = 0;
        // A missing echo (0 bytes after the echo's time-out) is a line error even when the read
        // call itself succeeded.
        if (const TransferCode code = link.port->readEcho(answer, &echoed); code != TR_DONE || echoed != 1)
            return TR_LINE_ERROR;
        lastEcho = std::chrono::steady_clock::now();
        // Each echo's round trip is timed from just before its own write, so time spent on earlier
        // bytes is not counted.
        link.echoes.add(lastEcho - written);
        if (link.echoes.full())
            judgeEchoes(link);
        if (link.profile.compareEcho && answer[0] != command[i])
            return TR_LINE_ERROR;
    }
    int got = 0;
    for (int call = 0; call < kAnswerReadCalls && got < answerLength; ++call) {
        if (link.aborted())
            return TR_LINE_ERROR;
        int n = 0;
        if (const TransferCode code = link.port->read(answer + got, answerLength - got, &n); code != TR_DONE)
            return code;
        got += n;
    }
    // A short answer after 8 reads fails; the bytes received so far stay in `answer`.
    if (got != answerLength)
        return TR_LINE_ERROR;
    // Only frames that both send and receive are timed. The answer delay runs from the last echo,
    // the whole exchange from the first write, and both carry their byte counts.
    if (commandLength > 0 && answerLength > 0) {
        const auto answered = std::chrono::steady_clock::now();
        link.echoes.addAnswer(answered - lastEcho, answerLength);
        link.echoes.addExchange(answered - first, commandLength, answerLength);
        if (link.echoes.answersFull())
            judgeAnswers(link);
    }
    return TR_DONE;
}

TransferCode ExchangeFrame(TerminalLink& link, const Frame& frame, int answerLength)
{
    std::copy(frame.bytes.begin(), frame.bytes.end(), link.command);
    return ExchangeCommand(link, link.command, link.answer, frame.size, answerLength);
}

TransferCode ExchangeStatusFrame(TerminalLink& link, const Frame& frame)
{
    if (const TransferCode code = ExchangeFrame(link, frame, kStatusAnswerLength); code != TR_DONE)
        return code;
    // The status byte comes first and must be 0, and the sum must also check.
    return link.answer[0] == 0 && CheckAnswerSum(link.answer, kStatusAnswerLength) ? TR_DONE : TR_CHECK_ERROR;
}

namespace {
TransferCode sendEnd(TerminalLink& link, const Frame& frame)
{
    // A refusal (TR_CHECK_ERROR) is folded into TR_LINE_ERROR along with line failures.
    return ExchangeStatusFrame(link, frame) == TR_DONE ? TR_DONE : TR_LINE_ERROR;
}
} // namespace

TransferCode SendEndCommand(TerminalLink& link) { return sendEnd(link, EndFrame()); }
TransferCode SendDeleteEndCommand(TerminalLink& link) { return sendEnd(link, DeleteEndFrame()); }

} // namespace hl
