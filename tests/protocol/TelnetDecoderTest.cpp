/*
 * Checks TelnetDecoder, which splits a telnet byte stream into plain data bytes and option
 * commands, and checks the encoders for data and negotiations. The decoder keeps its state between
 * feed calls, so an escape, negotiation or subnegotiation cut at a piece boundary must decode as
 * if it came whole. The decoder turns a doubled 0xFF back into one data byte, drops commands that
 * carry no option and caps a subnegotiation's payload.
 */
#include "protocol/TelnetDecoder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace hl;
using namespace hl::telnet;
using Bytes = std::vector<std::uint8_t>;

// Gathers everything that both feeds of one decoder append.
struct Decoded {
    Bytes data;
    std::vector<TelnetCommand> commands;
};

// Feeds `stream` in two pieces split at `split`.
Decoded decode(const Bytes& stream, std::size_t split)
{
    // A fresh decoder for each call keeps state left over from one case out of the next.
    TelnetDecoder decoder;
    Decoded d;
    decoder.feed(stream.data(), split, &d.data, &d.commands);
    decoder.feed(stream.data() + split, stream.size() - split, &d.data, &d.commands);
    return d;
}

TEST(TelnetDecoderTest, StreamsSplitAnywhereGiveTheSameDataAndCommands)
{
    struct Case {
        const char* name;
        Bytes stream;
        Bytes data;
        std::vector<TelnetCommand> commands;
    };
    // An IAC inside a subnegotiation that is followed by neither IAC nor SE ends the
    // subnegotiation. The partial payload 1, 2 is lost and the WILL 3 is reported alone. A
    // subnegotiation with no option byte yields nothing.
    const Case cases[] = {
        {"plain data", {0x0A, 0x00, 0x01, 0x04, 0x00}, {0x0A, 0x00, 0x01, 0x04, 0x00}, {}},
        {"doubled FF is one data byte", {0x0C, IAC, IAC, 0x7B, IAC, IAC, IAC, IAC}, {0x0C, 0xFF, 0x7B, 0xFF, 0xFF}, {}},
        {"negotiations between data", {0x01, IAC, WILL, 44, 0x02, IAC, DONT, 1}, {0x01, 0x02},
         {{WILL, 44, {}}, {DONT, 1, {}}}},
        {"commands without option are dropped", {IAC, 0xF1, 0x05, IAC, 0xF9, 0x06}, {0x05, 0x06}, {}},
        {"subnegotiation with a doubled FF", {IAC, SB, 44, 101, 0x00, IAC, IAC, 0x25, 0x80, IAC, SE, 0x0E},
         {0x0E}, {{SB, 44, {101, 0x00, 0xFF, 0x25, 0x80}}}},
        {"an FF option code in a subnegotiation", {IAC, SB, IAC, IAC, 7, IAC, SE}, {}, {{SB, 0xFF, {7}}}},
        {"a subnegotiation broken by a negotiation", {IAC, SB, 44, 1, 2, IAC, WILL, 3, 0x09}, {0x09},
         {{WILL, 3, {}}}},
        {"an empty subnegotiation is dropped", {IAC, SB, IAC, SE, 0x33}, {0x33}, {}},
    };
    for (const Case& c : cases) {
        // The split runs from 0 (an empty first piece) to size (an empty second piece), so every
        // boundary is tried, including one inside each escape.
        for (std::size_t split = 0; split <= c.stream.size(); ++split) {
            const Decoded d = decode(c.stream, split);
            EXPECT_EQ(d.data, c.data) << c.name << ", split at " << split;
            EXPECT_EQ(d.commands, c.commands) << c.name << ", split at " << split;
        }
    }
}

TEST(TelnetDecoderTest, LongSubnegotiationKeepsItsFirstBytesOnly)
{
    Bytes stream{IAC, SB, 44};
    stream.insert(stream.end(), 10000, 0x41);
    stream.insert(stream.end(), {IAC, SE, 0x0A});
    // A split at 5000 falls inside the payload after the cap is reached. The decoder must keep
    // discarding bytes until IAC SE and still pass on the 0x0A that follows.
    const Decoded d = decode(stream, 5000);
    EXPECT_EQ(d.data, Bytes{0x0A});
    ASSERT_EQ(d.commands.size(), 1u);
    EXPECT_EQ(d.commands[0].payload, Bytes(TelnetDecoder::kMaxPayload, 0x41));
}

TEST(TelnetDecoderTest, EncodingDoublesEveryFF)
{
    const Bytes frame{0x0C, 0x60, 0xFF, 0x5B, 0xFF};
    EXPECT_EQ(TelnetEscape(frame.data(), frame.size()), (Bytes{0x0C, 0x60, IAC, IAC, 0x5B, IAC, IAC}));
    EXPECT_EQ(TelnetNegotiation(WILL, 44), (Bytes{IAC, WILL, 44}));
    EXPECT_EQ(TelnetSubnegotiation(44, {1, 0x00, 0x00, 0x25, 0x80}), (Bytes{IAC, SB, 44, 1, 0, 0, 0x25, 0x80, IAC, SE}));
    // An 0xFF in a payload is doubled just as in data, so only a real IAC SE can close the
    // subnegotiation.
    EXPECT_EQ(TelnetSubnegotiation(44, {5, 0xFF}), (Bytes{IAC, SB, 44, 5, IAC, IAC, IAC, SE}));
    // What is encoded decodes back.
    Bytes all;
    // All 256 byte values, sent through escaping and a split decode, must come back unchanged.
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<std::uint8_t>(b));
    const Bytes wire = TelnetEscape(all.data(), all.size());
    EXPECT_EQ(decode(wire, 100).data, all);
}

} // namespace
