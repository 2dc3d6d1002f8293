/*
 * Checks DeviceAddress::Parse on accepted and refused device names. An accepted name must give the
 * expected kind, host and port, and name() must give its normalised form. A refused name must give
 * nothing and put a German reason containing the given fragment into the error string.
 */
#include "link/DeviceAddress.h"

#include <gtest/gtest.h>

namespace {

using hl::DeviceAddress;
using Kind = DeviceAddress::Kind;

TEST(DeviceAddressTest, AcceptedNames)
{
    struct Case {
        const char* device;
        Kind kind;
        const char* host;
        int port;
        const char* name;
    };
    const Case cases[] = {
        {"/dev/ttyUSB0", Kind::Local, "", 0, "/dev/ttyUSB0"},
        {"relative/pty", Kind::Local, "", 0, "relative/pty"},
        {"tcp://terminal-1.example.com:7000", Kind::Tcp, "terminal-1.example.com", 7000, "tcp://terminal-1.example.com:7000"},
        {"TCP://10.0.0.5:1", Kind::Tcp, "10.0.0.5", 1, "tcp://10.0.0.5:1"},
        {"rfc2217://pi:65535", Kind::Rfc2217, "pi", 65535, "rfc2217://pi:65535"},
        {"rfc2217://[::1]:4001", Kind::Rfc2217, "::1", 4001, "rfc2217://[::1]:4001"},
        {"tcp://host:007", Kind::Tcp, "host", 7, "tcp://host:7"},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto a = DeviceAddress::Parse(c.device, &error);
        ASSERT_TRUE(a) << c.device << ": " << error;
        EXPECT_EQ(a->kind, c.kind) << c.device;
        EXPECT_EQ(a->host, c.host) << c.device;
        EXPECT_EQ(a->port, c.port) << c.device;
        EXPECT_EQ(a->name(), c.name) << c.device;
    }
}

TEST(DeviceAddressTest, RefusedNamesSayWhy)
{
    struct Case {
        const char* device;
        const char* why; // a part of the reason
    };
    // The range message covers every bad port text: empty, 0, too large, negative, or followed by
    // any character, such as "/" or a space. An IPv6 host without brackets is refused with a hint
    // at square brackets.
    const Case cases[] = {
        {"", "Kein Gerät"},
        {"udp://host:7000", "Unbekannte Geräteart \"udp://\""},
        {"tcp://host", "fehlt der Port"},
        {"tcp://host:", "1 bis 65535"},
        {"tcp://host:0", "1 bis 65535"},
        {"tcp://host:65536", "1 bis 65535"},
        {"tcp://host:70000000", "1 bis 65535"},
        {"tcp://host:-1", "1 bis 65535"},
        {"tcp://host:7000/", "1 bis 65535"},
        {"tcp://host:70 ", "1 bis 65535"},
        {"tcp://:7000", "fehlt der Rechner"},
        {"tcp://::1:7000", "eckigen Klammern"},
        {"tcp://[::1]", "fehlt der Port"},
        {"tcp://[::1:7000", "schließende Klammer"},
        {"tcp://[not-v6]:7000", "Ungültige IPv6-Adresse"},
        {"tcp://[::1]x7000", "fehlt der Port"},
        {"tcp://bad_name:7000", "Ungültiger Rechnername"},
        {"tcp://-host:7000", "Ungültiger Rechnername"},
        {"tcp://a..b:7000", "Ungültiger Rechnername"},
        {"tcp://user@host:7000", "Ungültiger Rechnername"},
        {"rfc2217://ho st:7000", "Ungültiger Rechnername"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(DeviceAddress::Parse(c.device, &error)) << c.device;
        // Only the fragment has to occur, so the rest of the message may change without breaking
        // the test.
        EXPECT_NE(error.find(c.why), std::string::npos) << c.device << ": " << error;
    }
}

} // namespace
