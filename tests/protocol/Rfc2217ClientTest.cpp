// The PC's side of RFC 2217 against byte tables and against the simulator's server side.
#include "protocol/Rfc2217Client.h"
#include "sim/Rfc2217Server.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace hl;
using namespace hl::telnet;
using Bytes = std::vector<std::uint8_t>;
using State = Rfc2217Client::State;

// Feeds `bytes` from the server to the client; returns the client's answers.
Bytes feed(Rfc2217Client& client, const Bytes& bytes)
{
    TelnetDecoder decoder;
    Bytes data, out;
    std::vector<TelnetCommand> commands;
    decoder.feed(bytes.data(), bytes.size(), &data, &commands);
    for (const TelnetCommand& c : commands)
        client.take(c, &out);
    return out;
}

Bytes comPort(Bytes payload) { return TelnetSubnegotiation(OPT_COM_PORT, payload); }
Bytes cat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The settings the client sends once the server agrees to the option.
const Bytes kSettings = cat({comPort({1, 0x00, 0x00, 0x25, 0x80}), comPort({2, 8}), comPort({3, 1}), comPort({4, 1}),
                             comPort({5, 1}), comPort({5, 8}), comPort({5, 11}), comPort({12, 3})});
// A server's confirmations of them.
const Bytes kConfirmations = cat({comPort({101, 0x00, 0x00, 0x25, 0x80}), comPort({102, 8}), comPort({103, 1}),
                                  comPort({104, 1}), comPort({105, 1}), comPort({105, 8}), comPort({105, 11}),
                                  comPort({112, 3})});

TEST(Rfc2217ClientTest, SessionAsBytes)
{
    Rfc2217Client client;
    EXPECT_EQ(client.start(), (Bytes{IAC, WILL, 44, IAC, WILL, 0, IAC, WILL, 3, IAC, DO, 0, IAC, DO, 3}));
    // Agreement to what the client asked is not answered; the server's ECHO is accepted,
    // an option nobody offered is declined; DO COM-PORT brings the settings.
    EXPECT_EQ(feed(client, {IAC, DO, 0, IAC, WILL, 0, IAC, WILL, 1, IAC, DO, 24, IAC, WILL, 31}),
              (Bytes{IAC, DO, 1, IAC, WONT, 24, IAC, DONT, 31}));
    EXPECT_EQ(feed(client, {IAC, DO, 44}), kSettings);
    EXPECT_EQ(client.state(), State::Negotiating);
    // Notifications between the confirmations change nothing; the settings the terminal
    // needs make the line ready, the replies to DTR, RTS and the purge settle it.
    const std::size_t required = kConfirmations.size() - 3 * 7;
    EXPECT_EQ(feed(client, cat({comPort({107, 0x30}), Bytes(kConfirmations.begin(), kConfirmations.begin() + required - 7)})),
              Bytes{});
    EXPECT_EQ(client.state(), State::Negotiating);
    EXPECT_EQ(client.unconfirmed(), "keine Flusssteuerung");
    EXPECT_EQ(feed(client, Bytes(kConfirmations.begin() + required - 7, kConfirmations.begin() + required)), Bytes{});
    EXPECT_EQ(client.state(), State::Ready);
    EXPECT_EQ(client.unconfirmed(), "");
    EXPECT_FALSE(client.settled());
    EXPECT_EQ(feed(client, Bytes(kConfirmations.begin() + required, kConfirmations.end())), Bytes{});
    EXPECT_EQ(client.state(), State::Ready);
    EXPECT_TRUE(client.settled());
    // A repeated offer of an option declined once is not answered again.
    EXPECT_EQ(feed(client, {IAC, WILL, 31}), Bytes{});
}

TEST(Rfc2217ClientTest, RefusalsOfTheServer)
{
    struct Case {
        const char* name;
        Bytes server;
        State state;
        const char* unconfirmed;
    };
    const Bytes baud = comPort({101, 0x00, 0x00, 0x25, 0x80}), data = comPort({102, 8}), parity = comPort({103, 1}),
                stop = comPort({104, 1}), flow = comPort({105, 1});
    const Case cases[] = {
        {"option declined", {IAC, DONT, 44}, State::Refused, "die COM-Port-Steuerung (RFC 2217)"},
        {"other baud rate", cat({{IAC, DO, 44}, comPort({101, 0x00, 0x00, 0x4B, 0x00})}), State::Refused, "9600 Baud"},
        {"7 data bits", cat({{IAC, DO, 44}, comPort({102, 7})}), State::Refused, "8 Datenbits"},
        {"even parity", cat({{IAC, DO, 44}, comPort({103, 3})}), State::Refused, "keine Parität"},
        {"two stop bits", cat({{IAC, DO, 44}, comPort({104, 2})}), State::Refused, "1 Stoppbit"},
        {"hardware flow control", cat({{IAC, DO, 44}, comPort({105, 3})}), State::Refused, "keine Flusssteuerung"},
        // A port without modem lines: DTR and RTS are not judged, their replies not needed.
        {"DTR and RTS stay low", cat({{IAC, DO, 44}, baud, data, parity, stop, flow, comPort({105, 9}),
                                      comPort({105, 12}), comPort({112, 3})}),
         State::Ready, ""},
        {"DTR and RTS unanswered (ser2net without modem lines)",
         cat({{IAC, DO, 44}, baud, data, parity, stop, flow, comPort({112, 3})}), State::Ready, ""},
        {"DTR answered before flow control", cat({{IAC, DO, 44}, comPort({105, 8}), baud, data, parity, stop, flow}),
         State::Ready, ""},
        {"parity unanswered", cat({{IAC, DO, 44}, baud, data, stop, flow, comPort({105, 8}), comPort({105, 11})}),
         State::Negotiating, "keine Parität"},
        {"confirmations before the agreement count for nothing", cat({kConfirmations, {IAC, DO, 44}}),
         State::Negotiating, "9600 Baud, 8 Datenbits, keine Parität, 1 Stoppbit, keine Flusssteuerung"},
    };
    for (const Case& c : cases) {
        Rfc2217Client client;
        client.start();
        feed(client, c.server);
        EXPECT_EQ(client.state(), c.state) << c.name;
        EXPECT_EQ(client.unconfirmed(), c.unconfirmed) << c.name;
    }
}

TEST(Rfc2217ClientTest, ClientAndSimulatedServerAgreeWithoutLoops)
{
    Rfc2217Client client;
    hlsim::Rfc2217Server server;
    TelnetDecoder toServer, toClient;
    Bytes fromClient = client.start();
    Bytes fromServer = server.start(); // both sides ask at once
    for (int round = 0; round < 10 && !(fromClient.empty() && fromServer.empty()); ++round) {
        Bytes data, nextFromServer, nextFromClient;
        std::vector<TelnetCommand> commands;
        toServer.feed(fromClient.data(), fromClient.size(), &data, &commands);
        for (const TelnetCommand& c : commands)
            server.take(c, &nextFromServer);
        commands.clear();
        toClient.feed(fromServer.data(), fromServer.size(), &data, &commands);
        for (const TelnetCommand& c : commands)
            client.take(c, &nextFromClient);
        EXPECT_EQ(data, Bytes{}) << "no data byte in a negotiation";
        fromClient = nextFromClient;
        fromServer = nextFromServer;
    }
    EXPECT_EQ(fromClient, Bytes{}) << "the negotiation ends";
    EXPECT_EQ(fromServer, Bytes{});
    EXPECT_EQ(client.state(), State::Ready);
    hlsim::Rfc2217Server::LineSettings expected;
    expected.dtr = true;
    expected.rts = true;
    expected.purges = 1;
    EXPECT_EQ(server.settings(), expected);
}

} // namespace
