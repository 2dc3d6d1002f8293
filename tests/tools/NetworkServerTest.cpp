// Network serial servers as they really behave: a server that sends no modem-line replies, a
// late relay, a Telnet server behind a tcp:// device, a server that says why it closes, one
// that floods, a loaded server host that relays an echo late, one that holds short answers
// back (Nagle). Each as hlctl or the link sees it.
#include "CommandOutput.h"
#include "ScriptedServer.h"

#include "link/RunOnPort.h"
#include "link/TcpSerialLine.h"
#include "link/TransferTexts.h"
#include "sim/TcpSimulator.h"
#include "sim/TerminalSimulator.h"
#include "tools/HlctlCommand.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>

namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;
using hltest::ScriptedServer;
using Clock = std::chrono::steady_clock;

CommandResult hlctl(const std::string& device, const QStringList& args)
{
    return Capture([&](std::FILE* out, std::FILE* err) {
        return hlctl::HlctlCommand::Run(QStringList{"--device", QString::fromStdString(device)} + args, out, err);
    });
}

// hlctl's second line after a port that cannot be opened.
std::string reason(const CommandResult& r)
{
    const auto second = r.err.find('\n');
    return second == std::string::npos ? std::string() : r.err.substr(second + 1);
}

Bytes cat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}
Bytes comPort(const Bytes& payload) { return hl::TelnetSubnegotiation(hl::telnet::OPT_COM_PORT, payload); }
Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// What ser2net 4.3.11 sends on a telnet(rfc2217) accepter as a client connects.
const Bytes kSer2netGreeting{0xFF, 0xFB, 0x03, 0xFF, 0xFD, 0x03, 0xFF, 0xFB, 0x01, 0xFF, 0xFE,
                             0x01, 0xFF, 0xFD, 0x00, 0xFF, 0xFB, 0x00, 0xFF, 0xFD, 0x2C};

// A terminal's replies, byte by byte, for a scripted server.
std::function<Bytes(std::uint8_t)> terminalReplies(hlsim::TerminalSimulator& terminal)
{
    return [&terminal](std::uint8_t byte) {
        const hlsim::TerminalSimulator::Reply r = terminal.receiveReply(byte);
        return cat({r.echo, r.answer});
    };
}

hlsim::Config quietConfig()
{
    hlsim::Config config;
    config.frameTimeoutMs = 0;
    return config;
}

TEST(NetworkServerTest, ModemLineRepliesAreWaitedForBrieflyNotRequired)
{
    // As ser2net on a device without modem lines: every request confirmed but DTR and RTS.
    hlsim::TcpEndpoint endpoint;
    endpoint.rfc2217 = true;
    endpoint.modemReplies = false;
    hlsim::TcpSimulator sim(quietConfig(), endpoint);
    ASSERT_TRUE(sim.start());
    const auto start = Clock::now();
    const CommandResult r = hlctl(sim.device(), {"info"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Version 1.4\n");
    EXPECT_LT(Clock::now() - start, 3s) << "the open waited for replies that never come";
}

// The data bytes a raw client receives within `wait`, Telnet commands taken out; as soon as
// `enough` have come.
Bytes dataWithin(int fd, std::chrono::milliseconds wait, std::size_t enough = SIZE_MAX)
{
    hl::TelnetDecoder decoder;
    Bytes data;
    std::vector<hl::TelnetCommand> commands;
    const auto end = Clock::now() + wait;
    while (Clock::now() < end && data.size() < enough) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 10) <= 0)
            continue;
        std::uint8_t buffer[256];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        decoder.feed(buffer, static_cast<std::size_t>(n), &data, &commands);
    }
    return data;
}

TEST(NetworkServerTest, AClientThatSetsTheLineWronglyReachesOnlyGarbage)
{
    hlsim::TcpSimulator sim(quietConfig(), {"127.0.0.1", 0, true, -1});
    ASSERT_TRUE(sim.start());
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<std::uint16_t>(sim.port()));
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    auto send = [&](const Bytes& bytes) { ASSERT_EQ(::send(fd, bytes.data(), bytes.size(), 0), ssize_t(bytes.size())); };
    send(cat({{0xFF, 0xFB, 44}, comPort({2, 7}), {hl::CMD_WAKE_UP}}));
    EXPECT_EQ(dataWithin(fd, 300ms), Bytes{}) << "7 data bits: the terminal hears garbage";
    send(cat({comPort({2, 8}), {hl::CMD_WAKE_UP}}));
    // However late a loaded machine lets the server answer.
    EXPECT_EQ(dataWithin(fd, 30s, 4).size(), 4u) << "8N1 again: the wake-up is answered";
    ::close(fd);
}

TEST(NetworkServerTest, AnUnconfirmedRequiredSettingIsNamed)
{
    const Bytes baud = comPort({101, 0x00, 0x00, 0x25, 0x80}), data = comPort({102, 8}), parity = comPort({103, 1}),
                stop = comPort({104, 1}), flow = comPort({105, 1});
    struct Case {
        const char* name;
        Bytes confirmations; // the server's whole answer to the client's requests
        const char* named;
    };
    const Case cases[] = {
        {"parity unanswered", cat({{0xFF, 0xFD, 44}, baud, data, stop, flow}), "nicht bestätigt: keine Parität."},
        {"7 data bits", cat({{0xFF, 0xFD, 44}, baud, comPort({102, 7}), parity, stop, flow}),
         "nicht bestätigt: 8 Datenbits."},
        {"baud and flow control unanswered", cat({{0xFF, 0xFD, 44}, data, parity, stop}),
         "nicht bestätigt: 9600 Baud, keine Flusssteuerung."},
        {"the option declined", {0xFF, 0xFE, 44}, "nicht bestätigt: die COM-Port-Steuerung (RFC 2217)."},
    };
    for (const Case& c : cases) {
        ScriptedServer server({c.confirmations, false, 0ms, nullptr});
        hl::OpenError why = hl::OpenError::None;
        std::string detail;
        EXPECT_EQ(hl::TcpSerialLine::open(*hl::DeviceAddress::Parse(server.device("rfc2217")), 200ms, &why, 500ms,
                                          &detail),
                  nullptr)
            << c.name;
        EXPECT_EQ(why, hl::OpenError::Refused) << c.name;
        const std::string message = hl::OpenErrorText(why, server.device("rfc2217"), detail).toStdString();
        EXPECT_NE(message.find(c.named), std::string::npos) << c.name << ": " << message;
    }
    // As hlctl says it, where the server's answer refuses at once.
    ScriptedServer server({cat({{0xFF, 0xFD, 44}, baud, comPort({102, 7})}), false, 0ms, nullptr});
    const CommandResult r = hlctl(server.device("rfc2217"), {"info"});
    EXPECT_EQ(r.status, 8);
    EXPECT_NE(reason(r).find("Vom Seriell-Server nicht bestätigt: 8 Datenbits."), std::string::npos) << r.err;
}

TEST(NetworkServerTest, LateWakeUpAnswersDoNotDesynchroniseTheNextAttempt)
{
    // A relay that starts late delivers the answers of the first three attempts together.
    hlsim::TerminalSimulator terminal(quietConfig());
    int wakeUps = 0;
    Bytes held;
    ScriptedServer server({{}, false, 0ms, [&](std::uint8_t byte) {
                               Bytes replies = terminalReplies(terminal)(byte);
                               if (byte == hl::CMD_WAKE_UP && ++wakeUps <= 3) {
                                   held.insert(held.end(), replies.begin(), replies.end());
                                   return wakeUps == 3 ? held : Bytes{};
                               }
                               return replies;
                           }});
    const CommandResult r = hlctl(server.device("tcp"), {"info"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Version 1.4\n");
}

TEST(NetworkServerTest, ATelnetServerBehindATcpDeviceIsRefusedBeforeAByteIsSent)
{
    ScriptedServer server({kSer2netGreeting, false, 0ms, nullptr});
    const CommandResult r = hlctl(server.device("tcp"), {"info"});
    EXPECT_EQ(r.status, 8) << r.err;
    EXPECT_EQ(reason(r), "hlctl: " + server.device("tcp") + ": Der Server spricht Telnet (RFC 2217): " +
                             server.device("rfc2217") + " verwenden\n");
    EXPECT_EQ(server.received(), Bytes{}) << "nothing may be sent to a Telnet server as data";
}

TEST(NetworkServerTest, TheServersOwnWordsAreTheReason)
{
    const std::string failure = "Device open failure: Value or file not found";
    struct Case {
        const char* scheme;
        Bytes greeting;
        std::string said;
    };
    const Case cases[] = {
        {"tcp", text(failure + "\r\n"), failure},
        {"rfc2217", cat({kSer2netGreeting, text(failure + "\r\n")}), failure},
        {"tcp", text("\r\nPort already in use\r\n"), "Port already in use"},
        {"tcp", text("Fehler\x1b[2J\xff\xfe\x07 im\r\n\r\n Ger\xe4t"), "Fehler [2J im Ger t"},
    };
    for (const Case& c : cases) {
        ScriptedServer server({c.greeting, true, 0ms, nullptr});
        const std::string& said = c.said;
        const CommandResult r = hlctl(server.device(c.scheme), {"info"});
        EXPECT_EQ(r.status, 8) << c.scheme;
        EXPECT_EQ(reason(r), "hlctl: " + server.device(c.scheme) + ": Der Seriell-Server meldet: " + said + "\n")
            << c.scheme;
        // The programs' box, from the reason the transaction hands over.
        hl::TransactionContext job(hl::LinkProfile::Setup());
        job.device = server.device(c.scheme);
        hl::RunOnPort(job, [](hl::TerminalLink& link) { return hl::WakeTerminal(link); });
        EXPECT_EQ(hl::PortFailureText(job.openError, job.device, job.openDetail).toStdString(),
                  "Schnittstelle kann nicht geöffnet werden\n\nDer Seriell-Server meldet: " + said);
    }
}

// The virtual memory of this process now, in bytes.
std::size_t virtualMemory()
{
    std::size_t pages = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%zu", &pages) != 1)
            pages = 0;
        std::fclose(f);
    }
    return pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

TEST(NetworkServerTest, AFloodingServerCostsBoundedMemoryAndTime)
{
    // The open runs in a child process that may grow by 64 MiB at most: a line that kept
    // what the server sends runs out of memory there, not in the test. (A sanitizer's own
    // bookkeeping needs more room.)
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    constexpr std::size_t kHeadroom = std::size_t{1} << 30;
#else
    constexpr std::size_t kHeadroom = 64u << 20;
#endif
    // The flood lasts far longer than the open may: an open that waited for its end would
    // take 10 s, one that keeps its 300 ms limit takes that much and what a loaded machine
    // adds, well below 5 s.
    for (const char* scheme : {"rfc2217", "tcp"}) {
        ScriptedServer server({{}, false, 10s, nullptr});
        const auto address = hl::DeviceAddress::Parse(server.device(scheme));
        const std::size_t limit = virtualMemory() + kHeadroom;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const rlimit memory{limit, limit};
            ::setrlimit(RLIMIT_AS, &memory);
            try {
                const auto start = Clock::now();
                hl::OpenError why = hl::OpenError::None;
                auto line = hl::TcpSerialLine::open(*address, 200ms, &why, 300ms);
                if (Clock::now() - start > 5s)
                    ::_exit(3); // the limit of the open was not kept
                if (!line)
                    ::_exit(why == hl::OpenError::TimedOut ? 0 : 4);
                // A raw line hands the flood on as data, never more than asked.
                std::uint8_t bytes[5];
                int got = 0;
                ::_exit(line->drainInput() == hl::TR_DONE && line->read(bytes, 5, &got) == hl::TR_DONE && got == 5 ? 0 : 5);
            } catch (...) {
                ::_exit(6); // out of memory
            }
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status)) << scheme << ": ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0) << scheme << ": 3 too slow, 4 another reason, 5 no data, 6 out of memory";
    }
}

TEST(NetworkServerTest, AnEchoRelayedLateByALoadedServerHostIsWaitedFor)
{
    // The second command byte's echo comes late: beyond the read time-out, within the
    // network's allowance (at least kJitterFloor more). Just beyond, since a loaded machine
    // only makes the echo later still, and the allowance's end is the margin.
    hlsim::TerminalSimulator terminal(quietConfig());
    int bytes = 0;
    ScriptedServer server({{}, false, 0ms, [&](std::uint8_t byte) {
                               if (++bytes == 3)
                                   std::this_thread::sleep_for(hl::LinkProfile::Setup().readTimeout + 50ms);
                               return terminalReplies(terminal)(byte);
                           }});
    const CommandResult r = hlctl(server.device("tcp"), {"read-clock"});
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST(NetworkServerTest, AnInterruptedSetupWriteSaysTheSetupMustBeWrittenAgain)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("setup.hlm");
    {
        hlsim::TcpSimulator source(quietConfig(), {"127.0.0.1", 0, false, -1});
        ASSERT_TRUE(source.start());
        ASSERT_EQ(hlctl(source.device(), {"read-setup", file}).status, 0);
    }
    // The connection drops after the wake-up, the clock read and the emptiness test (9
    // bytes) and 20 written bytes; or before the first byte is written.
    for (long hangUpAfter : {29L, 5L}) {
        hlsim::TcpSimulator sim(quietConfig(), {"127.0.0.1", 0, false, hangUpAfter});
        ASSERT_TRUE(sim.start());
        const CommandResult r = hlctl(sim.device(), {"write-setup", file});
        EXPECT_EQ(r.status, 6) << hangUpAfter;
        EXPECT_EQ(r.err.find("unvollständiges Setup. Das Setup muss erneut übertragen werden.") != std::string::npos,
                  hangUpAfter > 9)
            << hangUpAfter << ": " << r.err;
    }
}

TEST(NetworkServerTest, ShortAnswersHeldBackByTheServerAreTold)
{
    for (bool nagle : {true, false}) {
        hlsim::Config config = quietConfig();
        config.baud = 9600;
        hlsim::TcpEndpoint endpoint;
        endpoint.nagle = nagle;
        hlsim::TcpSimulator sim(config, endpoint);
        ASSERT_TRUE(sim.start());
        hl::TransactionContext job(hl::LinkProfile::Setup());
        job.device = sim.device();
        std::vector<Clock::duration> answers, echoes;
        job.slowAnswer = [&](Clock::duration delay) { answers.push_back(delay); };
        job.slowEcho = [&](Clock::duration echo) { echoes.push_back(echo); };
        int final = 0;
        job.post = [&](int code, int) { final = code; };
        hl::RunOnPort(job, [](hl::TerminalLink& link) -> int {
            if (const hl::TransferCode code = hl::WakeTerminal(link); code != hl::TR_DONE)
                return code;
            for (int i = 0; i < 8; ++i) {
                if (const hl::TransferCode code = hl::ExchangeFrame(link, hl::ReadClockFrame(0x60, 0), hl::kClockAnswerLength);
                    code != hl::TR_DONE)
                    return code;
            }
            return hl::TR_DONE;
        });
        EXPECT_EQ(final, hl::TR_DONE) << nagle;
        ASSERT_EQ(answers.size(), nagle ? 1u : 0u) << "Nagle " << nagle;
        if (nagle) {
            EXPECT_GT(answers[0], hl::EchoMonitor::kAnswerSlowAbove);
        }
        EXPECT_EQ(echoes.size(), 0u) << "the echoes are quick either way";
    }
    EXPECT_NE(hl::SlowAnswerText(40ms).indexOf("Nagle"), -1);
    EXPECT_NE(hl::SlowAnswerHowTo().indexOf("tcp(nodelay)"), -1);
}

} // namespace
