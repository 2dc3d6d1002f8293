/*
 * Tests the simulated terminal byte by byte. receive echoes each byte of a frame as it arrives
 * and, after the last byte of a complete frame with a correct check byte, appends the answer;
 * receiveReply returns echo and answer apart. Config supplies the memory image (addresses
 * 0x6000–0x7FFF at image offsets 0–8191), the clock, version, faults, frame timeout, an injectable
 * time source and a trace file. setFaults may swap faults between frames. frames and bytesReceived
 * log the input until clearLog. The helpers derive expected answers from the image, so data from
 * the wrong place fails.
 */
#include "sim/TerminalSimulator.h"

#include "protocol/Protocol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <unistd.h>

using namespace hlsim;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Sends the bytes one at a time and joins every reply, echoes and answers alike, as the PC would
// read them off the line.
Bytes feed(TerminalSimulator& sim, const Bytes& bytes)
{
    Bytes out;
    for (std::uint8_t b : bytes) {
        const Bytes reply = sim.receive(b);
        out.insert(out.end(), reply.begin(), reply.end());
    }
    return out;
}

// Only the first f.size bytes of the frame's array are part of the frame.
Bytes bytesOf(const hl::Frame& f) { return Bytes(f.bytes.begin(), f.bytes.begin() + f.size); }

Bytes concat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A memory whose every byte differs from its neighbours, so a block from the wrong place shows.
Memory patternMemory()
{
    Memory m{};
    for (std::size_t i = 0; i < m.size(); ++i)
        m[i] = static_cast<std::uint8_t>(i * 7 + (i >> 8));
    return m;
}

// The expected answer to CMD_READ_BLOCK: 256 bytes, status, sum over both.
Bytes blockAnswer(const Memory& m, int high, std::uint8_t status)
{
    // Block high byte 0x60 starts at image offset 0 and 0x61 at 256. The sum covers the 256 data
    // bytes and the status, kept to 8 bits.
    Bytes a(m.begin() + (high - 0x60) * 256, m.begin() + (high - 0x60) * 256 + 256);
    a.push_back(status);
    unsigned sum = 0;
    for (std::uint8_t b : a)
        sum += b;
    a.push_back(static_cast<std::uint8_t>(sum));
    return a;
}

Config configWith(Memory memory)
{
    Config c;
    c.memory = memory;
    // A clock read answers these four bytes low first, then their sum: 0x2D + 0x23 + 0xE5 + 0x56 =
    // 0x18B, sent as 0x8B.
    c.clock = 0x56E5232D; // 15.06.2000 14:30:05
    return c;
}

TEST(TerminalSimulatorTest, EveryCommandIsEchoedAndAnsweredExactly)
{
    const Memory m = patternMemory();
    struct Case {
        const char* name;
        Bytes frame;
        Bytes answer; // after the echo of the whole frame
    };
    // Reads outside 0x60–0x7F answer 256 zeros with status 1 and sum 1. Writes outside the memory
    // answer 01 01. A clear of 32 bytes from 0x7FF0 would pass 0x7FFF and is refused. The clock
    // read answers for both address bytes used.
    const Case cases[] = {
        {"read block 60", {0x0E, 0x60, 0x00, 0x5A}, blockAnswer(m, 0x60, 0)},
        {"read block 61", {0x0E, 0x61, 0x00, 0x5B}, blockAnswer(m, 0x61, 0)},
        {"read block 7F", {0x0E, 0x7F, 0x00, 0x79}, blockAnswer(m, 0x7F, 0)},
        {"read block below the memory", bytesOf(hl::ReadBlockFrame(0x5F)), concat(Bytes(256, 0), {0x01, 0x01})},
        {"read block above the memory", bytesOf(hl::ReadBlockFrame(0x80)), concat(Bytes(256, 0), {0x01, 0x01})},
        {"read clock (setup program)", {0x0B, 0x60, 0x00, 0x57}, {0x2D, 0x23, 0xE5, 0x56, 0x8B}},
        {"read clock (readout program)", {0x0B, 0x00, 0x00, 0xF7}, {0x2D, 0x23, 0xE5, 0x56, 0x8B}},
        {"write byte", {0x0C, 0x60, 0x23, 0x7B, 0x07}, {0x00, 0x00}},
        {"write byte above the memory", bytesOf(hl::WriteByteFrame(0x8000, 7)), {0x01, 0x01}},
        {"write byte below the memory", bytesOf(hl::WriteByteFrame(0x5FFF, 7)), {0x01, 0x01}},
        {"clear 32", bytesOf(hl::Clear32Frame(0x6160)), {0x00, 0x00}},
        {"clear 32 running past the memory", bytesOf(hl::Clear32Frame(0x7FF0)), {0x01, 0x01}},
        {"set clock", {0x11, 0xE4, 0x57, 0x38, 0x70, 0xA2}, {0x00, 0x00}},
        {"end", {0x0F, 0x0A, 0x0A, 0x0F}, {0x00, 0x00}},
        {"end delete", {0x10, 0x0A, 0x0A, 0x10}, {0x00, 0x00}},
    };
    for (const Case& c : cases) {
        TerminalSimulator sim(configWith(m));
        // The echo of the whole frame comes first, then the answer, and the frame is logged once.
        EXPECT_EQ(feed(sim, c.frame), concat(c.frame, c.answer)) << c.name;
        EXPECT_EQ(sim.frames(), std::vector<Bytes>{c.frame}) << c.name;
        EXPECT_EQ(sim.bytesReceived(), c.frame.size()) << c.name;
    }
}

TEST(TerminalSimulatorTest, EachByteIsEchoedAsItArrivesAndTheAnswerFollowsTheLast)
{
    TerminalSimulator sim;
    const Bytes frame{0x0C, 0x60, 0x23, 0x7B, 0x07};
    // Every byte but the last gets only its echo; the answer waits for the frame to be complete.
    for (std::size_t i = 0; i + 1 < frame.size(); ++i) {
        const TerminalSimulator::Reply r = sim.receiveReply(frame[i]);
        EXPECT_EQ(r.echo, Bytes{frame[i]}) << i;
        EXPECT_TRUE(r.answer.empty()) << i;
    }
    const TerminalSimulator::Reply last = sim.receiveReply(frame.back());
    EXPECT_EQ(last.echo, Bytes{0x07});
    EXPECT_EQ(last.answer, (Bytes{0x00, 0x00}));
}

TEST(TerminalSimulatorTest, WritingCommandsChangeExactlyTheirBytes)
{
    const Memory before = patternMemory();
    struct Case {
        const char* name;
        Bytes frame;
        std::vector<std::pair<int, std::uint8_t>> changed; // image offset, new value
    };
    // A clear of 32 bytes at 0x6160 zeroes image offsets 0x160 to 0x17F.
    std::vector<std::pair<int, std::uint8_t>> cleared;
    for (int i = 0x160; i < 0x180; ++i)
        cleared.push_back({i, 0});
    // The end-delete frame resets the end pointer at offsets 33 and 34 to 0x615A. Refused writes,
    // end, and a write whose check byte is off by one leave the image as it was.
    const Case cases[] = {
        {"write first byte", bytesOf(hl::WriteByteFrame(0x6000, 0xAB)), {{0, 0xAB}}},
        {"write last byte", bytesOf(hl::WriteByteFrame(0x7FFF, 0xCD)), {{8191, 0xCD}}},
        {"write outside", bytesOf(hl::WriteByteFrame(0x8000, 0xCD)), {}},
        {"clear 32", bytesOf(hl::Clear32Frame(0x6160)), cleared},
        {"clear 32 past the end", bytesOf(hl::Clear32Frame(0x7FF0)), {}},
        {"end delete", {0x10, 0x0A, 0x0A, 0x10}, {{33, 0x5A}, {34, 0x61}}},
        {"end", {0x0F, 0x0A, 0x0A, 0x0F}, {}},
        {"garbled write", {0x0C, 0x60, 0x23, 0x7C, 0x07}, {}},
    };
    for (const Case& c : cases) {
        TerminalSimulator sim(configWith(before));
        feed(sim, c.frame);
        Memory expected = before;
        for (auto [offset, value] : c.changed)
            expected[offset] = value;
        EXPECT_EQ(sim.memory(), expected) << c.name;
    }
}

TEST(TerminalSimulatorTest, SetClockThenReadClockGivesTheValueBack)
{
    TerminalSimulator sim;
    // 06.12.2026 06:15:00: the check byte stands between t1 and t2.
    EXPECT_EQ(feed(sim, {0x11, 0xE4, 0x57, 0x38, 0x70, 0xA2}), (Bytes{0x11, 0xE4, 0x57, 0x38, 0x70, 0xA2, 0x00, 0x00}));
    const Bytes answer = feed(sim, {0x0B, 0x60, 0x00, 0x57});
    ASSERT_EQ(answer.size(), 9u);
    // Byte 7 is cast before the shift: it is 0xA2 here, and shifted as an int it would pass the
    // sign bit.
    const hl::TerminalTime t = answer[4] | answer[5] << 8 | answer[6] << 16 | static_cast<hl::TerminalTime>(answer[7]) << 24;
    EXPECT_GE(t, 0xA27057E4u);
    EXPECT_LE(t, 0xA27057E5u); // a second may have passed
    EXPECT_EQ(answer[8], static_cast<std::uint8_t>(answer[4] + answer[5] + answer[6] + answer[7]));
}

TEST(TerminalSimulatorTest, ClockRunsIntoTheNextHalfDay)
{
    Config config;
    // The low 16 bits count seconds within a half-day (0 to 43199). One second after 43199 the low
    // half goes to 0 and the high half steps from 22244 to 22245.
    config.clock = (22244u << 16) | 43199u; // 15.06.2000 11:59:59
    // A shared time point that the test moves by hand; the lambda copied into config reads it
    // through the pointer, so it sees the later changes.
    auto now = std::make_shared<std::chrono::steady_clock::time_point>();
    config.now = [now] { return *now; };
    TerminalSimulator sim(config);
    EXPECT_EQ(sim.clock(), config.clock);
    *now += std::chrono::seconds(1);
    EXPECT_EQ(sim.clock(), 22245u << 16); // 12:00:00, not second 43200 of the morning
}

TEST(TerminalSimulatorTest, WakeUpIsAnsweredWithoutEchoInTheFaultLength)
{
    Config config;
    config.versionMajor = 0x81;
    config.versionMinor = 0x80;
    struct Case {
        int length;
        Bytes answer;
    };
    // The wake-up answer is 00, versionMajor, versionMinor, 00, cut or padded with zeros to
    // wakeLength; 0 sends nothing.
    const Case cases[] = {
        {4, {0x00, 0x81, 0x80, 0x00}},
        {3, {0x00, 0x81, 0x80}},
        {5, {0x00, 0x81, 0x80, 0x00, 0x00}},
        {0, {}},
    };
    for (const Case& c : cases) {
        config.faults.wakeLength = c.length;
        config.faults.wrongEcho = true; // never applies to the wake-up
        config.faults.badSum = true;    // nor does this
        TerminalSimulator sim(config);
        EXPECT_EQ(sim.receive(0x0A), c.answer) << c.length;
        EXPECT_EQ(sim.frames(), std::vector<Bytes>{{0x0A}}) << c.length;
    }
}

TEST(TerminalSimulatorTest, WakeUpByteInsideAFrameIsData)
{
    TerminalSimulator sim;
    // The 0x0A bytes inside the end frame are data. The fifth byte comes after the frame is
    // complete, so it is a wake-up with the same answer as the default one further down.
    EXPECT_EQ(feed(sim, {0x0F, 0x0A, 0x0A, 0x0F, 0x0A}), (Bytes{0x0F, 0x0A, 0x0A, 0x0F, 0x00, 0x00, 0x00, 0x01, 0x04, 0x00}));
    EXPECT_EQ(sim.frames(), (std::vector<Bytes>{{0x0F, 0x0A, 0x0A, 0x0F}, {0x0A}}));
}

TEST(TerminalSimulatorTest, GarbledFrameAndUnknownByteAreEchoedButNotAnswered)
{
    TerminalSimulator sim;
    // The right check byte for block 0x60 is 0x5A (see the cases above), so this frame is echoed
    // but left unanswered.
    const Bytes garbled{0x0E, 0x60, 0x00, 0x5B};
    EXPECT_EQ(feed(sim, garbled), garbled);
    EXPECT_EQ(feed(sim, {0x55}), Bytes{0x55});
    // The terminal is back in step for the next frame.
    EXPECT_EQ(feed(sim, {0x0F, 0x0A, 0x0A, 0x0F}), (Bytes{0x0F, 0x0A, 0x0A, 0x0F, 0x00, 0x00}));
    EXPECT_EQ(sim.frames(), (std::vector<Bytes>{garbled, {0x55}, {0x0F, 0x0A, 0x0A, 0x0F}}));
}

TEST(TerminalSimulatorTest, FaultsChangeWhatIsSent)
{
    const Memory m = patternMemory();
    const Bytes readBlock61{0x0E, 0x61, 0x00, 0x5B};
    const Bytes clear{0x13, 0x61, 0x60, 0xC0};
    // Raises only the sum byte, wrapping at 256.
    auto withSumOffByOne = [](Bytes a) {
        ++a.back();
        return a;
    };
    struct Case {
        const char* name;
        Faults faults;
        Bytes frame;
        Bytes expected;
    };
    std::vector<Case> cases;
    {
        Faults f;
        f.noEcho = true;
        cases.push_back({"no echo", f, clear, {0x00, 0x00}});
    }
    {
        Faults f;
        f.wrongEcho = true;
        // wrongEcho alters each echoed byte, while the answer after it stays as it was.
        cases.push_back({"wrong echo", f, clear, {0xEC, 0x9E, 0x9F, 0x3F, 0x00, 0x00}});
    }
    {
        Faults f;
        f.badSum = true;
        // badSum turns the status answer's sum 00 into 01, and raises the block answer's sum by
        // one.
        cases.push_back({"bad sum, status answer", f, clear, concat(clear, {0x00, 0x01})});
        cases.push_back({"bad sum, block", f, readBlock61, concat(readBlock61, withSumOffByOne(blockAnswer(m, 0x61, 0)))});
    }
    {
        Faults f;
        f.statusBlock = 0x61;
        // Only the block named by statusBlock reports status 1, and its sum includes that status;
        // other blocks answer as normal.
        cases.push_back({"status block hit", f, readBlock61, concat(readBlock61, blockAnswer(m, 0x61, 1))});
        cases.push_back({"status block other", f, {0x0E, 0x60, 0x00, 0x5A}, concat({0x0E, 0x60, 0x00, 0x5A}, blockAnswer(m, 0x60, 0))});
    }
    {
        Faults f;
        // The limit counts answer bytes only: 257 keeps the 256 data bytes and the status and
        // drops the sum, and 0 leaves the echoes intact.
        f.answerLimit = 257;
        Bytes cut = blockAnswer(m, 0x61, 0);
        cut.pop_back();
        cases.push_back({"answer limit", f, readBlock61, concat(readBlock61, cut)});
        f.answerLimit = 0;
        cases.push_back({"answer limit 0 keeps echoes", f, clear, clear});
    }
    {
        Faults f;
        // silentAfter counts bytes received: after two, the terminal sends nothing more, so only
        // the first two echoes go out.
        f.silentAfter = 2;
        cases.push_back({"silent after 2", f, clear, {0x13, 0x61}});
        f.silentAfter = 0;
        cases.push_back({"silent at once", f, clear, {}});
    }
    {
        Faults f;
        // The override replaces the answer, and answerLimit then cuts the three override bytes to
        // two.
        f.answerOverride[hl::CMD_CLEAR_32] = {0x00, 0x01};
        cases.push_back({"override", f, clear, concat(clear, {0x00, 0x01})});
        f.answerOverride[hl::CMD_CLEAR_32] = {0x01, 0x01, 0x01};
        f.answerLimit = 2;
        cases.push_back({"override, limited", f, clear, concat(clear, {0x01, 0x01})});
    }
    for (const Case& c : cases) {
        Config config = configWith(m);
        config.faults = c.faults;
        TerminalSimulator sim(config);
        EXPECT_EQ(feed(sim, c.frame), c.expected) << c.name;
    }
}

TEST(TerminalSimulatorTest, SilenceCountsEveryByteAndClearLogStartsAnew)
{
    Config config;
    // The first wake-up still gets its full four-byte answer; every byte after it goes unanswered.
    config.faults.silentAfter = 1;
    TerminalSimulator sim(config);
    EXPECT_EQ(sim.receive(0x0A).size(), 4u);
    EXPECT_TRUE(sim.receive(0x0A).empty());
    // A silent terminal still receives: its commands take effect.
    feed(sim, bytesOf(hl::WriteByteFrame(0x6100, 0x42)));
    EXPECT_EQ(sim.peek(0x6100), 0x42);
    // 7 = two wake-ups + the five-byte write frame, logged as three frames.
    EXPECT_EQ(sim.bytesReceived(), 7u);
    EXPECT_EQ(sim.frames().size(), 3u);
    // clearLog also resets the silence count, so the next wake-up is answered again.
    sim.clearLog();
    EXPECT_EQ(sim.bytesReceived(), 0u);
    EXPECT_TRUE(sim.frames().empty());
    EXPECT_EQ(sim.receive(0x0A).size(), 4u);
}

TEST(TerminalSimulatorTest, OverriddenCommandStillTakesEffect)
{
    Config config;
    config.faults.answerOverride[hl::CMD_WRITE_BYTE] = {0x05, 0x05};
    config.faults.answerOverride[hl::CMD_WAKE_UP] = {0x09};
    TerminalSimulator sim(config);
    EXPECT_EQ(sim.receive(0x0A), Bytes{0x09});
    EXPECT_EQ(feed(sim, bytesOf(hl::WriteByteFrame(0x6023, 0x07))), (Bytes{0x0C, 0x60, 0x23, 0x7B, 0x07, 0x05, 0x05}));
    // The override changes only what is sent; the write still lands in memory.
    EXPECT_EQ(sim.peek(0x6023), 0x07);
}

TEST(TerminalSimulatorTest, FaultsCanChangeBetweenFrames)
{
    TerminalSimulator sim;
    Faults f;
    f.noEcho = true;
    sim.setFaults(f);
    EXPECT_EQ(sim.faults().noEcho, true);
    EXPECT_EQ(feed(sim, {0x0F, 0x0A, 0x0A, 0x0F}), (Bytes{0x00, 0x00}));
    // Empty faults bring back the plain echo and answer.
    sim.setFaults({});
    EXPECT_EQ(feed(sim, {0x0F, 0x0A, 0x0A, 0x0F}), (Bytes{0x0F, 0x0A, 0x0A, 0x0F, 0x00, 0x00}));
}

TEST(TerminalSimulatorTest, AbandonedFrameIsForgottenAfterAPause)
{
    auto now = std::make_shared<std::chrono::steady_clock::time_point>();
    Config config;
    // With a 20 ms timeout, 21 ms of quiet after two bytes drops the partial frame; it is not
    // logged, as the frames check below shows.
    config.frameTimeoutMs = 20;
    config.now = [now] { return *now; };
    TerminalSimulator sim(config);
    feed(sim, {0x0E, 0x60});
    *now += std::chrono::milliseconds(21);
    // The PC gave up on the frame; its next wake-up is a wake-up, not the frame's third byte.
    EXPECT_EQ(sim.receive(0x0A), (Bytes{0x00, 0x01, 0x04, 0x00}));
    EXPECT_EQ(sim.frames(), std::vector<Bytes>{{0x0A}});
}

TEST(TerminalSimulatorTest, AfterTheEndPointerIsResetAPressIsRecordedAtTheStartOverWhatWasLeft)
{
    // CMD_END_DELETE empties the log whenever it comes, before any clearing too; what the
    // terminal records next starts at 0x615A, over the old bytes, and only the end pointer
    // says where it ends.
    Memory m = patternMemory();
    m[0] = 0x08; // event recording
    m[33] = 0x00; // end pointer 0x7000
    m[34] = 0x70;
    Config config = configWith(m);
    config.faults.recordAfterClockRead = true;
    TerminalSimulator sim(config);
    feed(sim, {0x10, 0x0A, 0x0A, 0x10});
    // After the end-delete frame the pointer equals kRecordStart.
    EXPECT_EQ(sim.peek(0x6021) | sim.peek(0x6022) << 8, hl::kRecordStart);
    feed(sim, bytesOf(hl::ReadClockFrame(0x00, 0x00)));
    const hl::TerminalTime now = sim.clock();
    const Memory after = sim.memory();
    const Bytes log(after.begin() + 0x15A, after.begin() + 0x160);
    EXPECT_EQ(log, (Bytes{0xC8, static_cast<std::uint8_t>(now >> 16), static_cast<std::uint8_t>(now >> 24), 0x01,
                          static_cast<std::uint8_t>(now), static_cast<std::uint8_t>(now >> 8)}));
    // The six-byte entry moves the pointer from 0x615A to 0x6160.
    EXPECT_EQ(after[33] | after[34] << 8, 0x6160);
    EXPECT_TRUE(std::equal(after.begin() + 0x160, after.end(), m.begin() + 0x160)); // the rest as it was
}

TEST(TerminalSimulatorTest, PeekAndPokeStayInsideTheMemory)
{
    TerminalSimulator sim;
    // Writes outside 0x6000–0x7FFF are ignored, and reads there give 0.
    sim.poke(0x7FFF, 0x11);
    sim.poke(0x8000, 0x22);
    sim.poke(0x5FFF, 0x33);
    EXPECT_EQ(sim.peek(0x7FFF), 0x11);
    EXPECT_EQ(sim.peek(0x8000), 0x00);
    EXPECT_EQ(sim.peek(0x5FFF), 0x00);
    EXPECT_EQ(sim.peek(0x6021), 0x5A); // the default memory has no records
    EXPECT_EQ(sim.peek(0x6022), 0x61);
    Memory m{};
    m[5] = 9;
    // setMemory replaces the whole image.
    sim.setMemory(m);
    EXPECT_EQ(sim.memory(), m);
}

TEST(TerminalSimulatorTest, TraceHasOneHexLinePerFrameAndAnswer)
{
    // mkstemp makes a unique file; it is closed at once so the simulator can open it by path.
    char path[] = "/tmp/hlsim-trace-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    {
        Config config;
        config.traceFile = path;
        config.versionMinor = 0x0B;
        TerminalSimulator sim(config);
        EXPECT_TRUE(sim.tracing());
        // The simulator is destroyed when this block ends, before the file is read back. Each line
        // holds one whole frame (>) or answer (<), echoes are not traced, and a frame with a wrong
        // check byte is marked as ignored.
        feed(sim, {0x0A, 0x0F, 0x0A, 0x0A, 0x0F, 0x0E, 0x60, 0x00, 0x00});
    }
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::remove(path);
    EXPECT_EQ(text.str(), "> 0A\n"
                          "< 00 01 0B 00\n"
                          "> 0F 0A 0A 0F\n"
                          "< 00 00\n"
                          "> 0E 60 00 00   # check byte wrong, ignored\n");

    Config unwritable;
    // A trace file that cannot be opened turns tracing off; the constructor still succeeds.
    unwritable.traceFile = "/nonexistent-dir/trace";
    EXPECT_FALSE(TerminalSimulator(unwritable).tracing());
}

} // namespace
