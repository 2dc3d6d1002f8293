/*
 * Turns the simulator's arguments into a CommandLine and produces its --help text, both from one
 * table of options. Options() holds each option's section, names, value name, help lines and an
 * Apply function. ParseCommandLine registers them all with QCommandLineParser, then calls the
 * Apply of each option that was set, in table order rather than command-line order. So an option
 * that depends on another, such as --seed on --record-days or --rfc2217 on --tcp, must come after
 * it in the table. OptionHelps copies the table into plain strings for HelpText's columns.
 */
#include "sim/CommandLine.h"

#include "protocol/ClockText.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <charconv>
#include <cstdio>
#include <functional>

namespace hlsim {

namespace {

// A whole decimal or (base 16) hexadecimal number within [low, high], nothing else.
bool parseNumber(const std::string& text, long low, long high, long* value, int base = 10)
{
    // In base 16 a leading 0x or 0X is stripped, so "7F" and "0x7F" both give 127; a bare "0x"
    // leaves nothing and is refused.
    std::string digits = text;
    if (base == 16 && (digits.rfind("0x", 0) == 0 || digits.rfind("0X", 0) == 0))
        digits = digits.substr(2);
    if (digits.empty())
        return false;
    long v = 0;
    // from_chars takes no leading space or plus sign, so " 5" and "+5" are refused; a minus sign
    // is read, and the range check rejects it when low is 0. A number too big for long sets ec.
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v, base);
    // The digits must run to the end: "12ab" stops after 12 and is refused, as is 256 for a range
    // 0..255.
    if (ec != std::errc() || end != digits.data() + digits.size() || v < low || v > high)
        return false;
    *value = v;
    return true;
}

// The --clock help's second line: the clock's range.
const std::string& clockRangeHelp()
{
    // Built once on first use and kept static, because the --clock help stores only this string's
    // c_str pointer, which must stay valid as long as the table.
    static const std::string line =
        std::string(hl::kClockFirstText) + " .. " + std::string(hl::kClockLastText) + " (default: now)";
    return line;
}

// Takes an option's value into the command line; false with the reason in `error`.
using Apply = std::function<bool(const std::string& value, CommandLine& cl, std::string* error)>;

// One option: where --help lists it, its names, the name of its value (empty for a flag),
// the lines of its help and what it does.
struct Option {
    // The heading HelpText groups the option under; an empty section prints only a blank line
    // before it.
    const char* section;
    QStringList names;
    const char* valueName;
    // Kept as raw pointers, so each line must outlive the table; string literals and the static
    // clock line do.
    std::vector<const char*> help;
    Apply apply;
};

// Stores the reason and returns false, so an Apply can refuse in a single return.
bool refuse(std::string* error, const std::string& why)
{
    *error = why;
    return false;
}

// A number option: `set` stores a value that parseNumber accepted within [low, high].
Apply number(const char* wants, long low, long high, std::function<void(CommandLine&, long)> set, int base = 10)
{
    // Captures by copy, since the returned Apply outlives the call that made it.
    return [=](const std::string& value, CommandLine& cl, std::string* error) {
        long n = 0;
        // The refusal reads like "--baud wants a number from 1 to 4000000, not "x"".
        if (!parseNumber(value, low, high, &n, base))
            return refuse(error, std::string(wants) + ", not \"" + value + "\"");
        set(cl, n);
        return true;
    };
}

// A pointer to a bool member of Faults lets one function serve every fault flag; the value text is
// ignored.
Apply flag(bool Faults::*member)
{
    return [member](const std::string&, CommandLine& cl, std::string*) {
        cl.config.faults.*member = true;
        return true;
    };
}

const std::vector<Option>& Options()
{
    // Built once, so every option keeps its index; ParseCommandLine matches its QCommandLineOption
    // list to this table by position.
    static const std::vector<Option> options{
        {"Terminal", {"memory"}, "FILE",
         {"start with this memory 0x6000..0x7FFF: a raw dump of 8192",
          "bytes, a setup file .hlm (562 bytes: its first 512 bytes,",
          "the rest zero) or a readout file .hld (59492 bytes: its first",
          "8192 bytes). Default: a freshly set-up terminal without records."},
         [](const std::string& value, CommandLine& cl, std::string* error) {
             // An empty name is refused; only the name is stored here.
             if (value.empty())
                 return refuse(error, "--memory needs a file name");
             cl.memoryFile = value;
             return true;
         }},
        {"Terminal", {"version"}, "MAJ.MIN", {"firmware version in the wake-up answer, each 0..255 (default 1.4)"},
         [](const std::string& value, CommandLine& cl, std::string* error) {
             // Split at the first dot: "1.4" gives 1 and 4, while "1.4.2" leaves "4.2" as the
             // minor, which parseNumber refuses, and "1." leaves an empty minor.
             const auto dot = value.find('.');
             long major = 0, minor = 0;
             if (dot == std::string::npos || !parseNumber(value.substr(0, dot), 0, 255, &major) ||
                 !parseNumber(value.substr(dot + 1), 0, 255, &minor))
                 return refuse(error, "--version wants MAJ.MIN, each 0..255, not \"" + value + "\"");
             cl.config.versionMajor = static_cast<std::uint8_t>(major);
             cl.config.versionMinor = static_cast<std::uint8_t>(minor);
             return true;
         }},
        {"Terminal", {"clock"}, "\"DD.MM.YYYY HH:MM:SS\"",
         {"start value of the running clock, local time, within",
          clockRangeHelp().c_str()},
         [](const std::string& value, CommandLine& cl, std::string* error) {
             // The text must read as a real date first; only then is its range checked, so each
             // failure gets its own message.
             const hl::ClockReading read = hl::ReadClockText(value);
             if (read.outcome != hl::ClockReading::Read)
                 return refuse(error, "--clock wants \"DD.MM.YYYY HH:MM:SS\" with a real date, not \"" + value + "\"");
             if (!hl::TerminalTimeCanHold(read.time))
                 return refuse(error, "--clock " + value + " is outside the terminal clock's range " +
                                          std::string(hl::kClockFirstText) + " .. " + std::string(hl::kClockLastText));
             // Stored in the terminal's own time form, which TerminalTimeCanHold has just
             // confirmed can hold it.
             cl.config.clock = hl::TimeToTerminalTime(read.time);
             return true;
         }},
        {"Terminal", {"record-days"}, "N",
         {"fill the record memory with N working days of recordings",
          "ending today (the clock's day), over the memory loaded:",
          "key names, an ident number if there is none, the records",
          "and the end pointer; more than fit are dropped from the",
          "oldest end (at most 2615 log entries or 126 day records)"},
         number("--record-days wants a number of working days 0..10000", 0, 10000,
                [](CommandLine& cl, long n) { cl.recording.emplace().days = static_cast<int>(n); })},
        // --seed and --storage come after --record-days here, so they find its recording.
        {"Terminal", {"seed"}, "S", {"the recordings' random seed, 0..4294967295 (default 1)"},
         [](const std::string& value, CommandLine& cl, std::string* error) {
             // The number is checked before the recording, so a bad seed is reported even without
             // --record-days.
             long n = 0;
             if (!parseNumber(value, 0, 0xFFFFFFFFL, &n))
                 return refuse(error, "--seed wants a number 0..4294967295, not \"" + value + "\"");
             // recording is the optional that --record-days sets with emplace, which builds it
             // afresh and would drop an earlier seed; this is why --seed is applied after it.
             if (!cl.recording)
                 return refuse(error, "--seed needs --record-days");
             cl.recording->seed = static_cast<std::uint32_t>(n);
             return true;
         }},
        {"Terminal", {"storage"}, "events|days", {"event recording (default) or daily statistics"},
         [](const std::string& value, CommandLine& cl, std::string* error) {
             // Only the two exact lower-case words pass.
             if (value != "events" && value != "days")
                 return refuse(error, "--storage wants events or days, not \"" + value + "\"");
             if (!cl.recording)
                 return refuse(error, "--storage needs --record-days");
             cl.recording->storage = value == "events" ? Storage::Events : Storage::Days;
             return true;
         }},
        {"Line", {"link"}, "PATH",
         {"also make PATH a symbolic link to the device (an existing",
          "symbolic link there is replaced), print PATH, remove it on exit"},
         [](const std::string& value, CommandLine& cl, std::string* error) {
             // An empty path is refused; --tcp checks this field later.
             if (value.empty())
                 return refuse(error, "--link needs a path");
             cl.config.linkPath = value;
             return true;
         }},
        {"Line", {"baud"}, "N",
         {"pace every byte in both directions at N baud, 10 bits a byte",
          "(9600: about 1.04 ms a byte); default: as fast as possible"},
         number("--baud wants a number from 1 to 4000000", 1, 4000000,
                [](CommandLine& cl, long n) { cl.config.baud = static_cast<int>(n); })},
        {"Line", {"adapter-latency"}, "MS",
         {"behave like a USB-serial adapter whose latency timer is MS",
          "milliseconds (1..255; 16 is the usual default): bytes to the",
          "PC are held until the timer ticks or 62 of them fill a USB",
          "packet. Every echo then waits for a tick. Default 0: none"},
         number("--adapter-latency wants milliseconds 0..255", 0, 255,
                [](CommandLine& cl, long n) { cl.config.adapterLatencyMs = static_cast<int>(n); })},
        {"Line", {"trace"}, "FILE",
         {"append every frame received (\"> 0E 60 00 5A\") and every",
          "answer sent (\"< ...\") in hex to FILE, one line each;", "/dev/stderr works"},
         [](const std::string& value, CommandLine& cl, std::string* error) {
             if (value.empty())
                 return refuse(error, "--trace needs a file name");
             cl.config.traceFile = value;
             return true;
         }},
        {"Network", {"tcp"}, "[ADDRESS:]PORT",
         {"serve over TCP instead of on a pseudo-terminal, as a network",
          "serial server (ser2net) does: one client at a time, a second",
          "connection is closed at once. ADDRESS: an IPv4 address or an",
          "IPv6 address in brackets to listen on (default 127.0.0.1;",
          "0.0.0.0 or [::] for every network); PORT 0: any free port.",
          "Prints the device to use, tcp://ADDRESS:PORT. Paced by --baud"},
         [](const std::string& value, CommandLine& cl, std::string* error) {
             // --link is applied earlier in the table, so this refusal comes whatever order the
             // two options have on the command line.
             if (!cl.config.linkPath.empty())
                 return refuse(error, "--link makes a link to a pseudo-terminal, which --tcp does not open");
             TcpEndpoint endpoint;
             std::string port = value;
             // A leading bracket marks an IPv6 address: "[::1]:5000" gives address "::1" and port
             // "5000"; without "]:" the value is refused.
             if (!value.empty() && value.front() == '[') {
                 const auto close = value.find("]:");
                 if (close == std::string::npos)
                     return refuse(error, "--tcp wants [ADDRESS]:PORT for an IPv6 address, not \"" + value + "\"");
                 endpoint.address = value.substr(1, close - 1);
                 port = value.substr(close + 2);
             } else if (const auto colon = value.rfind(':'); colon != std::string::npos) {
                 endpoint.address = value.substr(0, colon);
                 port = value.substr(colon + 1);
             }
             long n = 0;
             // Port 0 is accepted.
             if (!parseNumber(port, 0, 65535, &n))
                 return refuse(error, "--tcp wants [ADDRESS:]PORT, PORT 0..65535, not \"" + value + "\"");
             endpoint.port = static_cast<int>(n);
             // The network options below check this optional, and each comes later in the table.
             cl.tcp = endpoint;
             return true;
         }},
        {"Network", {"rfc2217"}, "",
         {"with --tcp: speak Telnet with the COM port control option",
          "(RFC 2217) as ser2net's telnet mode does; prints",
          "rfc2217://ADDRESS:PORT"},
         [](const std::string&, CommandLine& cl, std::string* error) {
             // Refused unless --tcp was applied; it is earlier in the table.
             if (!cl.tcp)
                 return refuse(error, "--rfc2217 needs --tcp");
             cl.tcp->rfc2217 = true;
             return true;
         }},
        {"Network", {"hang-up-after"}, "N",
         {"with --tcp: close a client's connection once it has sent more",
          "than N bytes, as a network that fails in a transfer"},
         [](const std::string& value, CommandLine& cl, std::string* error) {
             long n = 0;
             // The count is checked before --tcp, so a bad count is reported first.
             if (!parseNumber(value, 0, 1'000'000'000L, &n))
                 return refuse(error, "--hang-up-after wants a byte count of 0 or more, not \"" + value + "\"");
             if (!cl.tcp)
                 return refuse(error, "--hang-up-after needs --tcp");
             cl.tcp->hangUpAfter = n;
             return true;
         }},
        {"Network", {"no-modem-replies"}, "",
         {"with --rfc2217: leave every DTR and RTS request unanswered,",
          "as ser2net does on a device without modem lines"},
         [](const std::string&, CommandLine& cl, std::string* error) {
             // Needs both earlier network options, and each comes before this one in the table.
             if (!cl.tcp || !cl.tcp->rfc2217)
                 return refuse(error, "--no-modem-replies needs --tcp and --rfc2217");
             cl.tcp->modemReplies = false;
             return true;
         }},
        {"Faults", {"no-echo"}, "", {"do not echo command bytes (the wake-up is still answered)"},
         flag(&Faults::noEcho)},
        {"Faults", {"wrong-echo"}, "", {"echo every byte as the byte sent XOR FF"}, flag(&Faults::wrongEcho)},
        {"Faults", {"bad-sum"}, "", {"make the sum byte of every answer (not the wake-up) one too high"},
         flag(&Faults::badSum)},
        {"Faults", {"status-block"}, "HH",
         {"answer reading the block with high byte HH (hex, e.g. 7F)", "with status 1 (sum right)"},
         number("--status-block wants a hexadecimal high byte 00..FF", 0, 255,
                [](CommandLine& cl, long n) { cl.config.faults.statusBlock = static_cast<int>(n); }, 16)},
        {"Faults", {"silent-after"}, "N",
         {"answer the first N bytes received in all as usual (their",
          "echoes and the answers they complete); from byte N+1 on,",
          "send nothing at all (0: silent from the first byte)"},
         number("--silent-after wants a byte count of 0 or more", 0, 1'000'000'000L,
                [](CommandLine& cl, long n) { cl.config.faults.silentAfter = n; })},
        {"Faults", {"pieces"}, "N[:MS]", {"send each answer in pieces of N bytes, MS milliseconds apart"},
         [](const std::string& value, CommandLine& cl, std::string* error) {
             // Without a colon, substr(0, npos) is the whole text and the gap stays 0: "64" gives
             // 64-byte pieces with no gap, "64:10" the same pieces 10 ms apart.
             const auto colon = value.find(':');
             long n = 0, gap = 0;
             if (!parseNumber(value.substr(0, colon), 1, 65536, &n) ||
                 (colon != std::string::npos && !parseNumber(value.substr(colon + 1), 0, 60000, &gap)))
                 return refuse(error,
                               "--pieces wants N[:MS], N 1..65536 bytes, MS 0..60000, not \"" + value + "\"");
             // The size is at least 1, which parseNumber's lower bound guarantees.
             cl.config.faults.pieceSize = static_cast<int>(n);
             cl.config.faults.pieceGapMs = static_cast<int>(gap);
             return true;
         }},
        {"Faults", {"answer-limit"}, "N", {"send at most N bytes of each answer (not the wake-up, not echoes)"},
         number("--answer-limit wants a byte count 0..65536", 0, 65536,
                [](CommandLine& cl, long n) { cl.config.faults.answerLimit = static_cast<int>(n); })},
        {"Faults", {"wake-length"}, "N", {"bytes in the wake-up answer (default 4; 3 and 5 are faults)"},
         number("--wake-length wants a byte count 0..256", 0, 256,
                [](CommandLine& cl, long n) { cl.config.faults.wakeLength = static_cast<int>(n); })},
        {"Faults", {"record-after-read"}, "",
         {"record a press of F1 after every clock read, the last exchange",
          "of a readout, as if someone pressed a key between a PC's read",
          "and its deletion (daily statistics: a minute more on F1 today)"},
         flag(&Faults::recordAfterClockRead)},
        {"", {"h", "help"}, "", {"show this text and exit"},
         [](const std::string&, CommandLine& cl, std::string*) {
             // Last in the table, so a refused option anywhere still fails the parse even with
             // --help.
             cl.help = true;
             return true;
         }},
    };
    return options;
}

// Arguments are bytes: Latin-1 maps every byte to one character and back unchanged, so a
// file name that is no valid text reaches the program as it was given.
QString fromBytes(const std::string& bytes) { return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size())); }
// Latin-1 back to bytes; with fromBytes this round trip returns any byte string unchanged.
std::string toBytes(const QString& text) { return text.toLatin1().toStdString(); }

} // namespace

bool ParseCommandLine(const std::vector<std::string>& args, CommandLine* out, std::string* error)
{
    // error may be null; the reason then goes to a throwaway string.
    std::string ignored;
    std::string& why = error ? *error : ignored;
    QCommandLineParser parser;
    std::vector<QCommandLineOption> options;
    for (const Option& option : Options()) {
        options.emplace_back(option.names);
        // An empty value name marks a flag; giving one makes the parser expect a value.
        if (*option.valueName)
            options.back().setValueName(QString::fromLatin1(option.valueName));
        parser.addOption(options.back());
    }
    // QCommandLineParser::parse takes its first element as the program name, so a placeholder
    // leads and args holds only the real arguments.
    QStringList arguments{QStringLiteral("hlsim")};
    for (const std::string& arg : args)
        arguments << fromBytes(arg);
    if (!parser.parse(arguments)) {
        // An unknown option gets its own message, with "-" before a one-letter name and "--"
        // otherwise, as in "unknown option -x"; other parse errors use Qt's text.
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty())
            why = "unknown option " + std::string(unknown.first().size() == 1 ? "-" : "--") + toBytes(unknown.first());
        else
            why = toBytes(parser.errorText());
        return false;
    }
    // Any positional argument is refused, and only the first is named.
    if (!parser.positionalArguments().isEmpty()) {
        why = "unexpected argument \"" + toBytes(parser.positionalArguments().first()) + "\"";
        return false;
    }
    CommandLine cl;
    // Index i links each parser option to its Apply; every set option is applied once, in table
    // order, and the first refusal stops parsing. A repeated option passes only its last value.
    for (std::size_t i = 0; i < options.size(); ++i) {
        if (parser.isSet(options[i]) && !Options()[i].apply(toBytes(parser.value(options[i])), cl, &why))
            return false;
    }
    *out = std::move(cl);
    return true;
}

std::string HelpText()
{
    std::string text = R"(Usage: hlsim [OPTION]...
Simulates a Horalux Dere time-recording terminal on a pseudo-terminal, or with
--tcp behind a simulated network serial server. The device to open (a path like
a serial port, or tcp://... / rfc2217://...) is printed alone on the first line
of standard output; the simulator then answers every command frame until SIGINT
or SIGTERM.
)";
    // A head shorter than 21 characters takes its first help line on the same row with at least
    // two spaces of padding: "  --baud N" is 10 long and padded to 22.
    constexpr std::size_t kColumn = 22; // where the help of every option starts
    // No option has the section "-", so the first option always opens its section.
    std::string section = "-";
    for (const OptionHelp& option : OptionHelps()) {
        if (option.section != section) {
            section = option.section;
            text += section.empty() ? "\n" : "\n" + section + ":\n";
        }
        // The last name is the long one, "help" for -h/--help, and every head is written with
        // "--".
        std::string head = "  --" + option.names.back();
        if (!option.valueName.empty())
            head += " " + option.valueName;
        bool first = true;
        // "  --adapter-latency MS" is 22 long, so its head stands alone and all its help lines go
        // below it.
        if (head.size() < kColumn - 1) {
            text += head + std::string(kColumn - head.size(), ' ') + option.help.front() + "\n";
        } else {
            text += head + "\n";
            first = false;
        }
        // The remaining lines are indented 22 spaces; a first line already printed on the head's
        // row is skipped.
        for (std::size_t i = first ? 1 : 0; i < option.help.size(); ++i)
            text += std::string(kColumn, ' ') + option.help[i] + "\n";
    }
    // The closing notes describe the simulator's frame handling and exit codes, which this file
    // does not set.
    text += R"(
A frame whose check byte is wrong is echoed but not answered, like a garbled frame
on a real terminal; a frame whose bytes pause for more than 150 ms is forgotten.
Exit status: 0 after a clean stop, 1 when the memory file, the pseudo-terminal or
the TCP port cannot be used, 2 on wrong usage.
)";
    return text;
}

std::vector<OptionHelp> OptionHelps()
{
    std::vector<OptionHelp> helps;
    for (const Option& option : Options()) {
        // Copies the section, value name and help lines into std::string, so callers need neither
        // the table's pointers nor QString.
        OptionHelp& help = helps.emplace_back(OptionHelp{option.section, {}, option.valueName, {}});
        // Names are converted with toBytes, like every other text handed out by this file.
        for (const QString& name : option.names)
            help.names.push_back(toBytes(name));
        help.help.assign(option.help.begin(), option.help.end());
    }
    return helps;
}

} // namespace hlsim
