/*
 * Checks ParseCommandLine, which turns the simulator's argument list into a CommandLine holding
 * the help flag, the memory file, a Config with its Faults, and an optional TCP server. The tests
 * cover the defaults with no arguments, each option reaching its field, the --tcp forms, refusals
 * whose error text names the cause, and whether HelpText mentions each option. A refused parse
 * must leave the CommandLine it was given unchanged, which the refusal test checks with a sentinel
 * baud.
 */
#include "sim/CommandLine.h"

#include <gtest/gtest.h>

using namespace hlsim;

namespace {

// Uses EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions returning
// void; a refusal fails the test, shows the error and still returns what was parsed.
CommandLine parse(const std::vector<std::string>& args)
{
    CommandLine cl;
    std::string error;
    EXPECT_TRUE(ParseCommandLine(args, &cl, &error)) << error;
    return cl;
}

TEST(CommandLineTest, NoArgumentsGiveAHealthyDefaultTerminal)
{
    const CommandLine cl = parse({});
    EXPECT_FALSE(cl.help);
    EXPECT_TRUE(cl.memoryFile.empty());
    EXPECT_EQ(cl.config.memory, DefaultMemory());
    EXPECT_EQ(cl.config.versionMajor, 1);
    EXPECT_EQ(cl.config.versionMinor, 4);
    EXPECT_FALSE(cl.config.clock.has_value());
    EXPECT_EQ(cl.config.baud, 0);
    EXPECT_EQ(cl.config.adapterLatencyMs, 0);
    EXPECT_EQ(cl.config.faults.wakeLength, 4);
    EXPECT_EQ(cl.config.faults.statusBlock, -1);
    EXPECT_EQ(cl.config.faults.silentAfter, -1);
}

// Options take their value either as the next argument or after '=', as --link shows; --version
// splits at the dot into 2 and 128, --status-block reads 7F as 0x7F, and --pieces 200:60 gives a
// piece size and a gap in milliseconds.
TEST(CommandLineTest, EveryOptionReachesTheConfig)
{
    const CommandLine cl = parse({"--memory", "m.hld", "--version", "2.128", "--clock", "15.06.2000 14:30:05",
                                  "--link=/tmp/ttyHL", "--baud", "9600", "--trace", "/dev/stderr", "--no-echo",
                                  "--wrong-echo", "--bad-sum", "--status-block", "7F", "--silent-after", "0",
                                  "--pieces", "200:60", "--answer-limit", "257", "--wake-length", "5",
                                  "--adapter-latency", "16", "--record-after-read"});
    EXPECT_EQ(cl.memoryFile, "m.hld");
    EXPECT_EQ(cl.config.versionMajor, 2);
    EXPECT_EQ(cl.config.versionMinor, 128);
    EXPECT_EQ(cl.config.clock, 0x56E5232Du);
    EXPECT_EQ(cl.config.linkPath, "/tmp/ttyHL");
    EXPECT_EQ(cl.config.baud, 9600);
    EXPECT_EQ(cl.config.traceFile, "/dev/stderr");
    EXPECT_EQ(cl.config.adapterLatencyMs, 16);
    const Faults& f = cl.config.faults;
    EXPECT_TRUE(f.noEcho);
    EXPECT_TRUE(f.wrongEcho);
    EXPECT_TRUE(f.badSum);
    EXPECT_EQ(f.statusBlock, 0x7F);
    EXPECT_EQ(f.silentAfter, 0);
    EXPECT_EQ(f.pieceSize, 200);
    EXPECT_EQ(f.pieceGapMs, 60);
    EXPECT_EQ(f.answerLimit, 257);
    EXPECT_EQ(f.wakeLength, 5);
    EXPECT_TRUE(f.recordAfterClockRead);

    // Without the ':gap' part, the pause between pieces stays 0.
    EXPECT_EQ(parse({"--pieces", "100"}).config.faults.pieceGapMs, 0);
    EXPECT_TRUE(parse({"--help"}).help);
}

TEST(CommandLineTest, NetworkServer)
{
    EXPECT_FALSE(parse({}).tcp.has_value());
    struct Case {
        std::vector<std::string> args;
        const char* address;
        int port;
        bool rfc2217;
        long hangUpAfter;
        // Defaults to true, so only the case giving --no-modem-replies spells it out.
        bool modemReplies = true;
    };
    const Case cases[] = {
        {{"--tcp", "7000"}, "127.0.0.1", 7000, false, -1},
        {{"--tcp", "0.0.0.0:0", "--rfc2217"}, "0.0.0.0", 0, true, -1},
        {{"--tcp", "[::1]:65535", "--hang-up-after", "12"}, "::1", 65535, false, 12},
        {{"--tcp", "7001", "--rfc2217", "--no-modem-replies"}, "127.0.0.1", 7001, true, -1, false},
    };
    for (const Case& c : cases) {
        const CommandLine cl = parse(c.args);
        // ASSERT, so cl.tcp is never dereferenced while empty; each failure is labelled with the
        // --tcp value.
        ASSERT_TRUE(cl.tcp.has_value()) << c.args[1];
        EXPECT_EQ(cl.tcp->address, c.address) << c.args[1];
        EXPECT_EQ(cl.tcp->port, c.port) << c.args[1];
        EXPECT_EQ(cl.tcp->rfc2217, c.rfc2217) << c.args[1];
        EXPECT_EQ(cl.tcp->hangUpAfter, c.hangUpAfter) << c.args[1];
        EXPECT_EQ(cl.tcp->modemReplies, c.modemReplies) << c.args[1];
    }
}

TEST(CommandLineTest, WrongUsageIsRefusedWithTheReason)
{
    struct Case {
        std::vector<std::string> args;
        const char* mentioned;
    };
    // Each case gives text the error must contain: the offending option or argument, "range" for
    // clock times outside the terminal clock, or the required companion option; e.g. "96OO" holds
    // the letter O, "10:0:00" has a one-digit minute and "+5" carries a sign.
    const Case cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"stray"}, "stray"},
        {{"--memory"}, "--memory"},
        {{"--version", "1"}, "--version"},
        {{"--version", "1.256"}, "--version"},
        {{"--clock", "01.01.1970 23:59:59"}, "range"},
        {{"--clock", "20.09.2059 00:00:00"}, "range"},
        {{"--clock", "31.02.2024 10:00:00"}, "--clock"},
        {{"--clock", "15.06.2000"}, "--clock"},
        {{"--clock", "15.06.2000 24:00:00"}, "--clock"},
        {{"--clock", "+5.06.2000 10:00:00"}, "--clock"},
        {{"--clock", "15.06.2000 10:0:00"}, "--clock"},
        {{"--baud", "0"}, "--baud"},
        {{"--baud", "96OO"}, "--baud"},
        {{"--status-block", "100"}, "--status-block"},
        {{"--silent-after", "-1"}, "--silent-after"},
        {{"--pieces", "0"}, "--pieces"},
        {{"--pieces", "10:"}, "--pieces"},
        {{"--answer-limit", "x"}, "--answer-limit"},
        {{"--wake-length", "-3"}, "--wake-length"},
        {{"--no-echo=1"}, "--no-echo"},
        {{"--adapter-latency", "256"}, "--adapter-latency"},
        {{"--adapter-latency", "-1"}, "--adapter-latency"},
        {{"--tcp", "65536"}, "--tcp"},
        {{"--tcp", "host:"}, "--tcp"},
        {{"--tcp", "[::1]7000"}, "--tcp"},
        {{"--rfc2217"}, "--rfc2217 needs --tcp"},
        {{"--hang-up-after", "3"}, "--hang-up-after needs --tcp"},
        {{"--tcp", "7000", "--no-modem-replies"}, "--no-modem-replies needs --tcp and --rfc2217"},
        {{"--link", "/tmp/x", "--tcp", "7000"}, "--link"},
    };
    for (const Case& c : cases) {
        CommandLine cl;
        // 77 is set before the parse as a sentinel: a refusal must not have written any part of
        // the line into cl.
        cl.config.baud = 77;
        std::string error;
        EXPECT_FALSE(ParseCommandLine(c.args, &cl, &error)) << c.args[0];
        EXPECT_NE(error.find(c.mentioned), std::string::npos) << error;
        EXPECT_EQ(cl.config.baud, 77) << "a refused command line changed the result";
    }
    // The edges of the clock's range are accepted.
    EXPECT_TRUE(parse({"--clock", "02.01.1970 00:00:00"}).config.clock.has_value());
    // The clock's last second is accepted too, one second before the refused 20.09.2059 00:00:00.
    EXPECT_EQ(parse({"--clock", "19.09.2059 23:59:59"}).config.clock, 0xFFFFA8BFu);
}

TEST(CommandLineTest, HelpExplainsEveryOption)
{
    // Each option only needs to appear somewhere in the text as a substring.
    const std::string help = HelpText();
    for (const char* option : {"--memory", "--version", "--clock", "--link", "--baud", "--trace", "--no-echo",
                               "--wrong-echo", "--bad-sum", "--status-block", "--silent-after", "--pieces",
                               "--answer-limit", "--wake-length", "--adapter-latency", "--record-after-read",
                               "--tcp", "--rfc2217", "--hang-up-after", "--no-modem-replies", "--help"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
}

} // namespace
