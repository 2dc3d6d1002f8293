#include "ScriptedLine.h"
#include "SimFixture.h"
#include "SimulatedLine.h"

#include "link/PosixSerialLine.h"
#include "link/RunOnPort.h"
#include "link/TerminalLink.h"
#include "link/TransferTexts.h"

#include <algorithm>
#include <cerrno>
#include <set>
#include <utility>
#include <type_traits>
#include <vector>
#include <sys/ioctl.h>
#include <unistd.h>

using namespace hl;

namespace {

// A link or a job that forgot its program's profile must not compile, rather than speak as
// either program.
static_assert(!std::is_default_constructible_v<LinkProfile>);
static_assert(!std::is_default_constructible_v<TerminalLink>);
static_assert(!std::is_default_constructible_v<TransactionContext>);

class TerminalLinkTest : public SimFixture {
protected:
    TerminalLink open(const LinkProfile& profile = LinkProfile::Setup())
    {
        TerminalLink link(profile);
        EXPECT_EQ(OpenComPort(link, device()), TR_DONE);
        return link;
    }
};

TEST_F(TerminalLinkTest, WakeUpHandsBackTheVersionUnchanged)
{
    hlsim::Config config = withoutFrameTimeout();
    config.versionMajor = 0x81;
    config.versionMinor = 0x80;
    startSim(config);
    TerminalLink link = open();
    std::uint8_t major = 0, minor = 0;
    ASSERT_EQ(WakeTerminal(link, &major, &minor), TR_DONE);
    EXPECT_EQ(major, 0x81);
    EXPECT_EQ(minor, 0x80);
    EXPECT_EQ(terminal().frames().size(), 1u);
}

TEST_F(TerminalLinkTest, SilentTerminalFailsTheWakeUp)
{
    hlsim::Faults faults;
    faults.silentAfter = 0;
    setFaults(faults);
    TerminalLink link = open();
    EXPECT_EQ(WakeTerminal(link), TR_LINE_ERROR);
    EXPECT_EQ(terminal().bytesReceived(), 10u);
}

TEST_F(TerminalLinkTest, ReadBlockExchangeReturnsMemoryStatusAndSum)
{
    TerminalLink link = open();
    ASSERT_EQ(WakeTerminal(link), TR_DONE);
    ASSERT_EQ(ExchangeFrame(link, ReadBlockFrame(0x60), kBlockAnswerLength), TR_DONE);
    EXPECT_EQ(link.answer[0], 0x0E); // the new-setup flags of the simulator's memory
    EXPECT_EQ(link.answer[33], 0x5A);
    EXPECT_EQ(link.answer[34], 0x61);
    EXPECT_EQ(link.answer[256], 0);
    EXPECT_EQ(CheckAnswerSum(link.answer, kBlockAnswerLength), 1);
    const auto frames = terminal().frames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1], (std::vector<std::uint8_t>{0x0E, 0x60, 0x00, 0x5A}));
}

TEST_F(TerminalLinkTest, EchoIsComparedOnlyByTheReadoutProfile)
{
    hlsim::Faults faults;
    faults.wrongEcho = true;
    setFaults(faults);
    {
        TerminalLink link = open(LinkProfile::Setup());
        ASSERT_EQ(WakeTerminal(link), TR_DONE);
        EXPECT_EQ(ExchangeFrame(link, ReadClockFrame(0x60, 0x00), kClockAnswerLength), TR_DONE);
    }
    {
        TerminalLink link = open(LinkProfile::Readout());
        ASSERT_EQ(WakeTerminal(link), TR_DONE);
        EXPECT_EQ(ExchangeFrame(link, ReadClockFrame(0x00, 0x00), kClockAnswerLength), TR_LINE_ERROR);
    }
}

TEST_F(TerminalLinkTest, AnswerInPiecesCompletes)
{
    hlsim::Faults faults;
    faults.pieceSize = 200;
    faults.pieceGapMs = 60; // well inside one read time-out
    setFaults(faults);
    TerminalLink link = open();
    ASSERT_EQ(WakeTerminal(link), TR_DONE);
    EXPECT_EQ(ExchangeFrame(link, ReadBlockFrame(0x61), kBlockAnswerLength), TR_DONE);
    EXPECT_EQ(CheckAnswerSum(link.answer, kBlockAnswerLength), 1);
}

// Appends to a scripted line's script one read that returns `bytes`.
void AppendRead(std::vector<std::uint8_t>& script, const std::vector<std::uint8_t>& bytes)
{
    script.push_back(static_cast<std::uint8_t>(bytes.size()));
    script.insert(script.end(), bytes.begin(), bytes.end());
}

TransferCode OpenScript(TerminalLink& link, const std::vector<std::uint8_t>& script)
{
    return OpenLine(link, std::make_unique<hltest::ScriptedLine>(script.data(), script.size()));
}

// Retries and read counts on a scripted line: the answer that would end the retries comes
// just after the last allowed attempt, or just within it, without waiting for time-outs.
TEST(TerminalLinkScriptTest, WakeUpAnswerOfWrongLengthIsRetriedTenTimes)
{
    for (int length : {3, 5}) {
        for (int wrongAnswers : {9, 10}) {
            std::vector<std::uint8_t> script;
            for (int i = 0; i < wrongAnswers; ++i)
                AppendRead(script, std::vector<std::uint8_t>(length, 0x0A));
            AppendRead(script, {0x0A, 0x81, 0x80, 0x00});
            TerminalLink link(LinkProfile::Setup());
            ASSERT_EQ(OpenScript(link, script), TR_DONE);
            EXPECT_EQ(WakeTerminal(link), wrongAnswers < 10 ? TR_DONE : TR_LINE_ERROR)
                << length << " " << wrongAnswers;
        }
    }
}

TEST(TerminalLinkScriptTest, IncompleteAnswerFailsAfterEightReads)
{
    const Frame frame = ReadBlockFrame(0x60);
    for (int pieces : {8, 9}) {
        std::vector<std::uint8_t> script;
        AppendRead(script, {0x0A, 0x01, 0x00, 0x00});
        for (int i = 0; i < frame.size; ++i)
            AppendRead(script, {frame.bytes[i]});
        // The whole answer in `pieces` reads: the last piece carries what is left.
        const int piece = kBlockAnswerLength / pieces;
        for (int i = 0; i < pieces; ++i) {
            const int n = i + 1 < pieces ? piece : kBlockAnswerLength - piece * (pieces - 1);
            AppendRead(script, std::vector<std::uint8_t>(n, 0x00));
        }
        TerminalLink link(LinkProfile::Setup());
        ASSERT_EQ(OpenScript(link, script), TR_DONE);
        ASSERT_EQ(WakeTerminal(link), TR_DONE);
        EXPECT_EQ(ExchangeFrame(link, frame, kBlockAnswerLength), pieces <= 8 ? TR_DONE : TR_LINE_ERROR) << pieces;
    }
}

TEST_F(TerminalLinkTest, MissingEchoFailsTheExchange)
{
    hlsim::Faults faults;
    faults.noEcho = true;
    setFaults(faults);
    TerminalLink link = open();
    ASSERT_EQ(WakeTerminal(link), TR_DONE);
    EXPECT_EQ(ExchangeFrame(link, ReadBlockFrame(0x60), kBlockAnswerLength), TR_LINE_ERROR);
    // The exchange gave up after the first byte's missing echo.
    EXPECT_EQ(terminal().bytesReceived(), 2u);
}

TEST_F(TerminalLinkTest, EndCommandsNeedStatusZeroAndTheRightSum)
{
    struct Case {
        std::vector<std::uint8_t> answer;
        int result;
    };
    const Case cases[] = {{{0x00, 0x00}, TR_DONE}, {{0x01, 0x01}, TR_LINE_ERROR}, {{0x00, 0x01}, TR_LINE_ERROR}};
    for (const Case& c : cases) {
        hlsim::Faults faults;
        faults.answerOverride[CMD_END] = c.answer;
        faults.answerOverride[CMD_END_DELETE] = c.answer;
        setFaults(faults);
        TerminalLink link = open();
        ASSERT_EQ(WakeTerminal(link), TR_DONE);
        EXPECT_EQ(SendEndCommand(link), c.result);
        EXPECT_EQ(SendDeleteEndCommand(link), c.result);
    }
}

TEST_F(TerminalLinkTest, PortIsExclusiveUntilClosed)
{
    TerminalLink first = open();
    OpenError why = OpenError::None;
    EXPECT_EQ(PosixSerialLine::open(device(), std::chrono::milliseconds(200), &why), nullptr);
    EXPECT_EQ(why, OpenError::InUse);
    CloseComPort(first);
    TerminalLink again = open();
    EXPECT_EQ(WakeTerminal(again), TR_DONE);
}

TEST_F(TerminalLinkTest, MissingDeviceFailsTheOpen)
{
    TerminalLink link(LinkProfile::Setup());
    EXPECT_EQ(OpenComPort(link, "/dev/does-not-exist-hl"), TR_PORT_ERROR);
    EXPECT_EQ(link.openError, OpenError::Missing);
    EXPECT_EQ(link.port, nullptr);
    OpenError why = OpenError::None;
    EXPECT_EQ(PosixSerialLine::open("/dev/does-not-exist-hl", std::chrono::milliseconds(200), &why), nullptr);
    EXPECT_EQ(why, OpenError::Missing);
}

// The open itself refused by the system: a missing permission is told apart from a missing
// device, and its text names the group to join and how.
namespace refuseOpen {
int g_errno = 0;
int open(const char*, int)
{
    errno = g_errno;
    return -1;
}
} // namespace refuseOpen

TEST_F(TerminalLinkTest, RefusedOpenSaysWhy)
{
    const std::pair<int, OpenError> cases[] = {
        {EACCES, OpenError::NoPermission}, {EPERM, OpenError::NoPermission}, {ENOENT, OpenError::Missing},
        {ENXIO, OpenError::Missing},       {EBUSY, OpenError::InUse},
    };
    SerialSysCalls sys = SerialSysCalls::System();
    sys.open = refuseOpen::open;
    for (const auto& [error, expected] : cases) {
        refuseOpen::g_errno = error;
        OpenError why = OpenError::None;
        EXPECT_EQ(PosixSerialLine::open("/dev/ttyUSB0", std::chrono::milliseconds(200), &why, sys), nullptr);
        EXPECT_EQ(why, expected) << error;
    }
    const QString text = OpenErrorText(OpenError::NoPermission, "/dev/does-not-exist-hl");
    EXPECT_TRUE(text.contains(QStringLiteral("Gruppe dialout"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("sudo adduser "))) << text.toStdString();
    EXPECT_EQ(PortFailureText(OpenError::NoPermission, "/dev/does-not-exist-hl"),
              QStringLiteral("Schnittstelle kann nicht geöffnet werden\n\n") + text);
    EXPECT_EQ(PortFailureText(OpenError::None), QStringLiteral("Schnittstelle kann nicht geöffnet werden"));
}

// Each later step of the open refused in turn: the open fails and leaves nothing open.
namespace refuse {
unsigned long g_request = 0;
int g_tcsetattrRefused = 0;
std::set<int> g_open;
int open(const char* path, int flags)
{
    const int fd = SerialSysCalls::System().open(path, flags);
    if (fd >= 0)
        g_open.insert(fd);
    return fd;
}
int close(int fd)
{
    g_open.erase(fd);
    return SerialSysCalls::System().close(fd);
}
int ioctl(int fd, unsigned long request, void* arg)
{
    if (request == g_request) {
        errno = EIO;
        return -1;
    }
    return SerialSysCalls::System().ioctl(fd, request, arg);
}
int tcsetattr(int fd, int actions, const termios* t)
{
    if (g_tcsetattrRefused) {
        errno = EIO;
        return -1;
    }
    return SerialSysCalls::System().tcsetattr(fd, actions, t);
}
} // namespace refuse

TEST_F(TerminalLinkTest, RefusalInALaterStepLeavesNoHandle)
{
    SerialSysCalls sys = SerialSysCalls::System();
    sys.open = refuse::open;
    sys.close = refuse::close;
    sys.ioctl = refuse::ioctl;
    sys.tcsetattr = refuse::tcsetattr;
    struct Case {
        const char* name;
        unsigned long request;
        int tcsetattr;
    };
    const Case cases[] = {
        {"exclusive", TIOCEXCL, 0},
        {"line settings", 0, 1},
        {"DTR and RTS", TIOCMBIS, 0},
    };
    for (const Case& c : cases) {
        refuse::g_request = c.request;
        refuse::g_tcsetattrRefused = c.tcsetattr;
        OpenError why = OpenError::None;
        EXPECT_EQ(PosixSerialLine::open(device(), std::chrono::milliseconds(200), &why, sys), nullptr) << c.name;
        EXPECT_EQ(why, OpenError::Refused) << c.name;
        EXPECT_TRUE(refuse::g_open.empty()) << c.name;
        // Nothing is left holding the port: the next open succeeds.
        TerminalLink link = open();
        EXPECT_EQ(WakeTerminal(link), TR_DONE) << c.name;
    }
    refuse::g_request = 0;
    refuse::g_tcsetattrRefused = 0;
}

TEST_F(TerminalLinkTest, AbortEndsTheNextExchange)
{
    std::atomic<bool> abort{false};
    TerminalLink link = open();
    link.abort = &abort;
    ASSERT_EQ(WakeTerminal(link), TR_DONE);
    abort = true;
    const auto before = terminal().bytesReceived();
    EXPECT_EQ(ExchangeFrame(link, ReadBlockFrame(0x60), kBlockAnswerLength), TR_LINE_ERROR);
    EXPECT_EQ(terminal().bytesReceived(), before);
}

TEST_F(TerminalLinkTest, AnAbortWhileAFrameIsSentLetsTheFrameGoOutWhole)
{
    // A signal while a write frame is on its way: the terminal gets the whole frame, never a
    // half one that the next transaction's wake-up byte would complete.
    class AbortingLine final : public SerialLine {
    public:
        AbortingLine(hlsim::TerminalSimulator& terminal, std::atomic<bool>& abort) : line_(terminal), abort_(abort) {}
        TransferCode write(const std::uint8_t* bytes, int count) override
        {
            if (bytes[0] == CMD_WRITE_BYTE)
                abort_ = true;
            return line_.write(bytes, count);
        }
        TransferCode read(std::uint8_t* bytes, int count, int* got) override { return line_.read(bytes, count, got); }

    private:
        hltest::SimulatedLine line_;
        std::atomic<bool>& abort_;
    };
    std::atomic<bool> abort{false};
    TerminalLink link(LinkProfile::Readout());
    ASSERT_EQ(OpenLine(link, std::make_unique<AbortingLine>(terminal(), abort)), TR_DONE);
    link.abort = &abort;
    ASSERT_EQ(WakeTerminal(link), TR_DONE);
    EXPECT_EQ(ExchangeStatusFrame(link, WriteByteFrame(0x7000, 0x00)), TR_LINE_ERROR);
    EXPECT_EQ(terminal().frames().back(), (std::vector<std::uint8_t>{0x0C, 0x70, 0x00, 0x68, 0x00}));
    EXPECT_EQ(ExchangeStatusFrame(link, WriteByteFrame(0x7001, 0x00)), TR_LINE_ERROR); // the next one not at all
    EXPECT_EQ(terminal().frames().size(), 2u);
}

// The echoes' round trip tells a line whose adapter holds bytes back from a healthy one,
// once per transaction: after the first 16 echoes, or at the close when there were fewer.
// The slow lines are the simulator's at 9600 baud behind a 16 ms adapter; a busy machine only
// makes their echoes later. The quick line is one that holds nothing back, in this process:
// the port at 9600 baud without an adapter is quick only on an idle machine (its echoes wait
// for the simulator's thread and the kernel's), and the threshold's margin above its 2.1 ms is
// EchoMonitorTest's.
TEST_F(TerminalLinkTest, SlowEchoesAreReportedOncePerTransaction)
{
    struct Case {
        const char* name;
        int adapterLatencyMs; // on the port; -1: a line straight into the terminal
        int writes; // CMD_WRITE_BYTE frames after the clock read: 5 echoes each
        bool slow;
    };
    const Case cases[] = {
        {"quick line", -1, 0, false},
        {"quick line, long transaction", -1, 4, false},
        {"16 ms adapter, four echoes", 16, 0, true},
        {"16 ms adapter, long transaction", 16, 4, true},
    };
    for (const Case& c : cases) {
        hlsim::Config config = withoutFrameTimeout();
        config.baud = 9600;
        config.adapterLatencyMs = std::max(c.adapterLatencyMs, 0);
        startSim(config);
        TransactionContext job(LinkProfile::Setup());
        job.device = device();
        if (c.adapterLatencyMs < 0)
            job.openLine = hltest::SimulatedLineTo(terminal());
        std::vector<std::chrono::steady_clock::duration> said;
        bool saidBeforeTheEnd = false;
        job.slowEcho = [&](std::chrono::steady_clock::duration echo) { said.push_back(echo); };
        int final = 0;
        job.post = [&](int code, int) { final = code; };
        RunOnPort(job, [&](TerminalLink& link) -> int {
            if (WakeTerminal(link) != TR_DONE || ExchangeFrame(link, ReadClockFrame(0x60, 0x00), kClockAnswerLength) != TR_DONE)
                return TR_LINE_ERROR;
            for (int i = 0; i < c.writes; ++i) {
                if (ExchangeFrame(link, WriteByteFrame(static_cast<std::uint16_t>(0x6100 + i), 0), kStatusAnswerLength) != TR_DONE)
                    return TR_LINE_ERROR;
            }
            saidBeforeTheEnd = !said.empty();
            return TR_DONE;
        });
        EXPECT_EQ(final, TR_DONE) << c.name;
        ASSERT_EQ(said.size(), c.slow ? 1u : 0u) << c.name;
        if (c.slow) {
            EXPECT_GT(said[0], EchoMonitor::kSlowAbove) << c.name;
            EXPECT_EQ(saidBeforeTheEnd, c.writes > 0) << c.name; // 4 + 4 * 5 echoes pass 16
        }
    }
}

} // namespace
