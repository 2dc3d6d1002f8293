// The simulated network serial server's side of RFC 2217, as strict as a real one: what it
// answers to each request, what it refuses, what it notifies, and which line settings carry
// the terminal's bytes.
#include "sim/Rfc2217Server.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace hl::telnet;
using namespace hl::rfc2217;
using Bytes = std::vector<std::uint8_t>;
using hlsim::Rfc2217Server;

// Wraps a payload in a COM-PORT subnegotiation, the form each expected server answer takes here.
Bytes comPort(const Bytes& payload) { return hl::TelnetSubnegotiation(OPT_COM_PORT, payload); }
// Joins byte sequences in order, for requests that draw two subnegotiations, such as a control
// answer followed by a modem-state notification.
Bytes cat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// A server that has agreed to the option; `take` hands it one request and returns its answer.
struct Session {
    // modemReplies goes to the server unchanged; with false, DTR and RTS requests go unanswered,
    // as the second test shows.
    explicit Session(bool modemReplies = true) : server(modemReplies)
    {
        server.start();
        Bytes ignored;
        // Agreeing to COM-PORT comes before any subnegotiation, and its reply is thrown away so
        // take returns only answers to subcommands.
        server.take({WILL, OPT_COM_PORT, {}}, &ignored);
    }
    // One SB COM-PORT request per call; the server keeps its state between calls in the same
    // Session.
    Bytes take(const Bytes& payload)
    {
        Bytes out;
        server.take({SB, OPT_COM_PORT, payload}, &out);
        return out;
    }
    Rfc2217Server server;
};

TEST(Rfc2217ServerTest, EveryRequestIsAnsweredAsARealServerDoes)
{
    struct Step {
        const char* name;
        Bytes request;
        Bytes answer;
    };
    // The signature answer carries the first five bytes of kSignature. Every answer uses the
    // request's code plus 100 (SIGNATURE 100, SET_BAUDRATE 101, the masks 110 and 111), and
    // modem-state notifications use 107.
    const Bytes signature(Rfc2217Server::kSignature, Rfc2217Server::kSignature + 5);
    // One session, in order: each step sees the state the ones before left.
    const Step steps[] = {
        {"signature asked", {SIGNATURE}, comPort(cat({{100}, signature}))},
        {"the client's signature is taken, not answered", {SIGNATURE, 'p', 'c'}, {}},
        {"line state mask", {SET_LINESTATE_MASK, 0x10}, comPort({110, 0x10})},
        {"modem state mask", {SET_MODEMSTATE_MASK, 0xB0}, comPort({111, 0xB0})},
        {"baud asked", {SET_BAUDRATE, 0, 0, 0, 0}, comPort({101, 0x00, 0x00, 0x25, 0x80})},
        {"baud set", {SET_BAUDRATE, 0, 0, 0x4B, 0}, comPort({101, 0x00, 0x00, 0x4B, 0x00})},
        {"baud set back", {SET_BAUDRATE, 0, 0, 0x25, 0x80}, comPort({101, 0x00, 0x00, 0x25, 0x80})},
        {"9 data bits refused", {SET_DATASIZE, 9}, comPort({102, 8})},
        {"4 data bits refused", {SET_DATASIZE, 4}, comPort({102, 8})},
        {"7 data bits", {SET_DATASIZE, 7}, comPort({102, 7})},
        {"data size asked", {SET_DATASIZE, 0}, comPort({102, 7})},
        {"8 data bits", {SET_DATASIZE, 8}, comPort({102, 8})},
        {"parity 6 refused", {SET_PARITY, 6}, comPort({103, 1})},
        {"even parity", {SET_PARITY, 3}, comPort({103, 3})},
        {"no parity", {SET_PARITY, 1}, comPort({103, 1})},
        {"stop size 4 refused", {SET_STOPSIZE, 4}, comPort({104, 1})},
        {"stop size asked", {SET_STOPSIZE, 0}, comPort({104, 1})},
        {"flow control asked", {SET_CONTROL, CONTROL_FLOW_QUERY}, comPort({105, CONTROL_NO_FLOW})},
        {"DTR asked while low", {SET_CONTROL, CONTROL_DTR_QUERY}, comPort({105, CONTROL_DTR_OFF})},
        // DTR raises DSR and CD on a null-modem cable; the mask 0xB0 lets CD, DSR and CTS
        // through, not the deltas.
        {"DTR raised", {SET_CONTROL, CONTROL_DTR_ON}, cat({comPort({105, CONTROL_DTR_ON}), comPort({107, 0xA0})})},
        {"DTR asked while high", {SET_CONTROL, CONTROL_DTR_QUERY}, comPort({105, CONTROL_DTR_ON})},
        {"RTS raised", {SET_CONTROL, CONTROL_RTS_ON}, cat({comPort({105, CONTROL_RTS_ON}), comPort({107, 0xB0})})},
        {"RTS asked", {SET_CONTROL, CONTROL_RTS_QUERY}, comPort({105, CONTROL_RTS_ON})},
        {"RTS raised again: no change, no notification", {SET_CONTROL, CONTROL_RTS_ON}, comPort({105, CONTROL_RTS_ON})},
        {"break asked", {SET_CONTROL, CONTROL_BREAK_QUERY}, comPort({105, CONTROL_BREAK_OFF})},
        {"inbound flow control asked", {SET_CONTROL, 13}, comPort({105, 14})},
        {"no such control value", {SET_CONTROL, 20}, {}},
        {"purge of both buffers", {PURGE_DATA, 3}, comPort({112, 3})},
        {"purge 4 refused", {PURGE_DATA, 4}, {}},
        {"an unknown subcommand", {42, 1}, {}},
    };
    // All steps share one Session, so each expected answer depends on the steps before it. The
    // 0xA0 notification on raising DTR assumes the 0xB0 mask set earlier and DTR low until then. A
    // refused value is answered with the current setting, for example 9 data bits answered with 8.
    // A baud of 0 asks without setting and gets 0x2580, which is 9600.
    Session s;
    for (const Step& step : steps)
        EXPECT_EQ(s.take(step.request), step.answer) << step.name;
    // Only the accepted purge counts; the refused purge value 4 is left out, so the count is 1.
    EXPECT_EQ(s.server.settings().purges, 1);
    // Baud, data size and parity were set back to their opening values, so the line again carries
    // the terminal's bytes.
    EXPECT_TRUE(s.server.carriesTerminal());
}

TEST(Rfc2217ServerTest, WithoutModemRepliesDtrAndRtsStayUnanswered)
{
    // A session built with modemReplies false.
    Session s(false);
    for (std::uint8_t value : {CONTROL_DTR_ON, CONTROL_RTS_ON, CONTROL_DTR_QUERY, CONTROL_RTS_QUERY, CONTROL_DTR_OFF})
        EXPECT_EQ(s.take({SET_CONTROL, value}), Bytes{}) << int(value);
    // Only the DTR and RTS values go silent; flow control and line settings are still answered.
    EXPECT_EQ(s.take({SET_CONTROL, CONTROL_NO_FLOW}), comPort({105, CONTROL_NO_FLOW}));
    EXPECT_EQ(s.take({SET_DATASIZE, 8}), comPort({102, 8}));
}

TEST(Rfc2217ServerTest, OnlyTheTerminalsLineSettingsCarryItsBytes)
{
    struct Case {
        const char* name;
        Bytes request;
        bool carries;
    };
    // Each case uses a fresh Session, so one request is measured against the opened line. A
    // stop-size query changes nothing, and raising DTR alters no line setting, so both still
    // carry.
    const Case cases[] = {
        {"as opened", {SET_STOPSIZE, 0}, true},
        {"19200 baud", {SET_BAUDRATE, 0, 0, 0x4B, 0}, false},
        {"7 data bits", {SET_DATASIZE, 7}, false},
        {"odd parity", {SET_PARITY, 2}, false},
        {"2 stop bits", {SET_STOPSIZE, 2}, false},
        {"hardware flow control", {SET_CONTROL, CONTROL_HARDWARE_FLOW}, false},
        {"DTR raised", {SET_CONTROL, CONTROL_DTR_ON}, true},
    };
    for (const Case& c : cases) {
        Session s;
        s.take(c.request);
        EXPECT_EQ(s.server.carriesTerminal(), c.carries) << c.name;
    }
}

} // namespace
