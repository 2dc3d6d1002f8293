#include "link/TerminalLink.h"

#include "link/PosixSerialLine.h"

namespace hl {

namespace {
constexpr int kWakeAttempts = 10;
constexpr int kAnswerReadCalls = 8;

void judgeEchoes(TerminalLink& link)
{
    if (link.echoes.judge() && link.onSlowEcho)
        link.onSlowEcho(link.echoes.median());
}
} // namespace

int OpenComPort(TerminalLink& link, const std::string& device)
{
    link.port = PosixSerialLine::open(device, link.profile.readTimeout);
    return link.port ? 1 : 0;
}

int OpenLine(TerminalLink& link, std::unique_ptr<SerialLine> line)
{
    link.port = std::move(line);
    return link.port ? 1 : 0;
}

void CloseComPort(TerminalLink& link)
{
    if (link.port)
        judgeEchoes(link);
    link.port.reset();
}

int WakeTerminal(TerminalLink& link, std::uint8_t* major, std::uint8_t* minor)
{
    if (!link.port)
        return 0;
    const std::uint8_t wake = CMD_WAKE_UP;
    for (int attempt = 0; attempt < kWakeAttempts; ++attempt) {
        if (link.aborted())
            return 0;
        if (!link.port->write(&wake, 1))
            return 0;
        // The terminal answers with 4 bytes; asking for 5 makes every attempt last one
        // full read time-out, which is the pace the terminal expects.
        const int got = link.port->read(link.answer, kWakeAnswerLength + 1);
        if (got < 0)
            return 0;
        if (got == kWakeAnswerLength) {
            if (major)
                *major = link.answer[1];
            if (minor)
                *minor = link.answer[2];
            return 1;
        }
    }
    return 0;
}

int ExchangeCommand(TerminalLink& link, const std::uint8_t* command, std::uint8_t* answer,
                    int commandLength, int answerLength)
{
    if (!link.port || answerLength > kAnswerBufferSize || answerLength < 0)
        return 0;
    for (int i = 0; i < commandLength; ++i) {
        if (link.aborted())
            return 0;
        const auto written = std::chrono::steady_clock::now();
        if (!link.port->write(&command[i], 1))
            return 0;
        // The echo lands in the answer's first byte, which the answer then overwrites.
        if (link.port->read(answer, 1) != 1)
            return 0;
        link.echoes.add(std::chrono::steady_clock::now() - written);
        if (link.echoes.full())
            judgeEchoes(link);
        if (link.profile.compareEcho && answer[0] != command[i])
            return 0;
    }
    int got = 0;
    for (int call = 0; call < kAnswerReadCalls && got < answerLength; ++call) {
        if (link.aborted())
            return 0;
        const int n = link.port->read(answer + got, answerLength - got);
        if (n < 0)
            return 0;
        got += n;
    }
    return got == answerLength ? 1 : 0;
}

int ExchangeFrame(TerminalLink& link, const Frame& frame, int answerLength)
{
    std::copy(frame.bytes.begin(), frame.bytes.end(), link.command);
    return ExchangeCommand(link, link.command, link.answer, frame.size, answerLength);
}

int StatusAccepted(const std::uint8_t* answer)
{
    return answer[0] == 0 && CheckAnswerSum(answer, kStatusAnswerLength) ? 1 : 0;
}

namespace {
int sendEnd(TerminalLink& link, const Frame& frame)
{
    return ExchangeFrame(link, frame, kStatusAnswerLength) && StatusAccepted(link.answer) ? 1 : 0;
}
} // namespace

int SendEndCommand(TerminalLink& link) { return sendEnd(link, EndFrame()); }
int SendDeleteEndCommand(TerminalLink& link) { return sendEnd(link, DeleteEndFrame()); }

} // namespace hl
