#include "sim/CommandLine.h"

#include <charconv>
#include <cstdio>

namespace hlsim {

namespace {

// A whole decimal or (base 16) hexadecimal number within [low, high], nothing else.
bool parseNumber(const std::string& text, long low, long high, long* value, int base = 10)
{
    std::string digits = text;
    if (base == 16 && (digits.rfind("0x", 0) == 0 || digits.rfind("0X", 0) == 0))
        digits = digits.substr(2);
    if (digits.empty())
        return false;
    long v = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v, base);
    if (ec != std::errc() || end != digits.data() + digits.size() || v < low || v > high)
        return false;
    *value = v;
    return true;
}

// "DD.MM.YYYY HH:MM:SS", a real calendar date and time.
bool parseClock(const std::string& text, std::time_t* t)
{
    int d = 0, mo = 0, y = 0, h = 0, mi = 0, s = 0, used = 0;
    if (std::sscanf(text.c_str(), "%2d.%2d.%4d %2d:%2d:%2d%n", &d, &mo, &y, &h, &mi, &s, &used) != 6 ||
        used != static_cast<int>(text.size()))
        return false;
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59 || h < 0 || mi < 0 || s < 0)
        return false;
    *t = hl::LocalTime(y, mo, d, h, mi, s);
    // mktime carries 31.02. into March: such a date does not exist.
    std::tm back{};
    localtime_r(t, &back);
    return back.tm_mday == d && back.tm_mon + 1 == mo && back.tm_year + 1900 == y;
}

} // namespace

bool ParseCommandLine(const std::vector<std::string>& args, CommandLine* out, std::string* error)
{
    CommandLine cl;
    Faults& faults = cl.config.faults;
    RecordingOptions recording;
    bool recordDays = false;
    std::string recordingDetail; // --seed or --storage, which mean nothing without --record-days
    auto fail = [&](const std::string& why) {
        if (error)
            *error = why;
        return false;
    };

    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string option = args[i];
        std::string value;
        bool hasValue = false;
        if (const auto eq = option.find('='); option.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = option.substr(eq + 1);
            option = option.substr(0, eq);
            hasValue = true;
        }
        // Takes the option's value from "--opt=value" or from the next argument.
        auto needValue = [&]() -> bool {
            if (hasValue)
                return true;
            if (i + 1 >= args.size())
                return false;
            value = args[++i];
            hasValue = true;
            return true;
        };
        auto flag = [&](bool* target) {
            if (hasValue)
                return fail(option + " takes no value");
            *target = true;
            return true;
        };
        long n = 0;

        if (option == "--help" || option == "-h") {
            cl.help = true;
        } else if (option == "--no-echo") {
            if (!flag(&faults.noEcho))
                return false;
        } else if (option == "--wrong-echo") {
            if (!flag(&faults.wrongEcho))
                return false;
        } else if (option == "--bad-sum") {
            if (!flag(&faults.badSum))
                return false;
        } else if (option == "--memory" || option == "--version" || option == "--clock" || option == "--link" ||
                   option == "--baud" || option == "--trace" || option == "--status-block" ||
                   option == "--silent-after" || option == "--pieces" || option == "--answer-limit" ||
                   option == "--wake-length" || option == "--record-days" || option == "--seed" ||
                   option == "--storage" || option == "--adapter-latency") {
            if (!needValue())
                return fail(option + " needs a value");
            if (option == "--memory") {
                if (value.empty())
                    return fail("--memory needs a file name");
                cl.memoryFile = value;
            } else if (option == "--version") {
                const auto dot = value.find('.');
                long major = 0, minor = 0;
                if (dot == std::string::npos || !parseNumber(value.substr(0, dot), 0, 255, &major) ||
                    !parseNumber(value.substr(dot + 1), 0, 255, &minor))
                    return fail("--version wants MAJ.MIN, each 0..255, not \"" + value + "\"");
                cl.config.versionMajor = static_cast<std::uint8_t>(major);
                cl.config.versionMinor = static_cast<std::uint8_t>(minor);
            } else if (option == "--clock") {
                std::time_t t = 0;
                if (!parseClock(value, &t))
                    return fail("--clock wants \"DD.MM.YYYY HH:MM:SS\" with a real date, not \"" + value + "\"");
                if (!hl::TerminalTimeCanHold(t))
                    return fail("--clock " + value +
                                " is outside the terminal clock's range 02.01.1970 00:00:00 .. 19.09.2059 23:59:59");
                cl.config.clock = hl::TimeToTerminalTime(t);
            } else if (option == "--link") {
                if (value.empty())
                    return fail("--link needs a path");
                cl.config.linkPath = value;
            } else if (option == "--baud") {
                if (!parseNumber(value, 1, 4000000, &n))
                    return fail("--baud wants a number from 1 to 4000000, not \"" + value + "\"");
                cl.config.baud = static_cast<int>(n);
            } else if (option == "--adapter-latency") {
                if (!parseNumber(value, 0, 255, &n))
                    return fail("--adapter-latency wants milliseconds 0..255, not \"" + value + "\"");
                cl.config.adapterLatencyMs = static_cast<int>(n);
            } else if (option == "--trace") {
                if (value.empty())
                    return fail("--trace needs a file name");
                cl.config.traceFile = value;
            } else if (option == "--status-block") {
                if (!parseNumber(value, 0, 255, &n, 16))
                    return fail("--status-block wants a hexadecimal high byte 00..FF, not \"" + value + "\"");
                faults.statusBlock = static_cast<int>(n);
            } else if (option == "--silent-after") {
                if (!parseNumber(value, 0, 1'000'000'000L, &n))
                    return fail("--silent-after wants a byte count of 0 or more, not \"" + value + "\"");
                faults.silentAfter = n;
            } else if (option == "--pieces") {
                const auto colon = value.find(':');
                long gap = 0;
                if (!parseNumber(value.substr(0, colon), 1, 65536, &n) ||
                    (colon != std::string::npos && !parseNumber(value.substr(colon + 1), 0, 60000, &gap)))
                    return fail("--pieces wants N[:MS], N 1..65536 bytes, MS 0..60000, not \"" + value + "\"");
                faults.pieceSize = static_cast<int>(n);
                faults.pieceGapMs = static_cast<int>(gap);
            } else if (option == "--answer-limit") {
                if (!parseNumber(value, 0, 65536, &n))
                    return fail("--answer-limit wants a byte count 0..65536, not \"" + value + "\"");
                faults.answerLimit = static_cast<int>(n);
            } else if (option == "--record-days") {
                if (!parseNumber(value, 0, 10000, &n))
                    return fail("--record-days wants a number of working days 0..10000, not \"" + value + "\"");
                recording.days = static_cast<int>(n);
                recordDays = true;
            } else if (option == "--seed") {
                if (!parseNumber(value, 0, 0xFFFFFFFFL, &n))
                    return fail("--seed wants a number 0..4294967295, not \"" + value + "\"");
                recording.seed = static_cast<std::uint32_t>(n);
                recordingDetail = option;
            } else if (option == "--storage") {
                if (value != "events" && value != "days")
                    return fail("--storage wants events or days, not \"" + value + "\"");
                recording.storage = value == "events" ? Storage::Events : Storage::Days;
                recordingDetail = option;
            } else if (option == "--wake-length") {
                if (!parseNumber(value, 0, 256, &n))
                    return fail("--wake-length wants a byte count 0..256, not \"" + value + "\"");
                faults.wakeLength = static_cast<int>(n);
            }
        } else if (option.rfind("-", 0) == 0) {
            return fail("unknown option " + option);
        } else {
            return fail("unexpected argument \"" + option + "\"");
        }
    }
    if (!recordingDetail.empty() && !recordDays)
        return fail(recordingDetail + " needs --record-days");
    if (recordDays)
        cl.recording = recording;
    *out = std::move(cl);
    return true;
}

std::string HelpText()
{
    return R"(Usage: hlsim [OPTION]...
Simulates a Horalux Dere time-recording terminal on a pseudo-terminal. The device
path to open (like a serial port) is printed alone on the first line of standard
output; the simulator then answers every command frame until SIGINT or SIGTERM.

Terminal:
  --memory FILE       start with this memory 0x6000..0x7FFF: a raw dump of 8192
                      bytes, a setup file .hlm (562 bytes: its first 512 bytes,
                      the rest zero) or a readout file .hld (59492 bytes: its first
                      8192 bytes). Default: a freshly set-up terminal without records.
  --version MAJ.MIN   firmware version in the wake-up answer, each 0..255 (default 1.4)
  --clock "DD.MM.YYYY HH:MM:SS"
                      start value of the running clock, local time, within
                      02.01.1970 00:00:00 .. 19.09.2059 23:59:59 (default: now)
  --record-days N     fill the record memory with N working days of recordings
                      ending today (the clock's day), over the memory loaded:
                      key names, an ident number if there is none, the records
                      and the end pointer; more than fit are dropped from the
                      oldest end (at most 2615 log entries or 126 day records)
  --seed S            the recordings' random seed, 0..4294967295 (default 1)
  --storage events|days
                      event recording (default) or daily statistics

Line:
  --link PATH         also make PATH a symbolic link to the device (an existing
                      symbolic link there is replaced), print PATH, remove it on exit
  --baud N            pace every byte in both directions at N baud, 10 bits a byte
                      (9600: about 1.04 ms a byte); default: as fast as possible
  --adapter-latency MS
                      behave like a USB-serial adapter whose latency timer is MS
                      milliseconds (1..255; 16 is the usual default): bytes to the
                      PC are held until the timer ticks or 62 of them fill a USB
                      packet. Every echo then waits for a tick. Default 0: none
  --trace FILE        append every frame received ("> 0E 60 00 5A") and every
                      answer sent ("< ...") in hex to FILE, one line each;
                      /dev/stderr works

Faults:
  --no-echo           do not echo command bytes (the wake-up is still answered)
  --wrong-echo        echo every byte as the byte sent XOR FF
  --bad-sum           make the sum byte of every answer (not the wake-up) one too high
  --status-block HH   answer reading the block with high byte HH (hex, e.g. 7F)
                      with status 1 (sum right)
  --silent-after N    answer the first N bytes received in all as usual (their
                      echoes and the answers they complete); from byte N+1 on,
                      send nothing at all (0: silent from the first byte)
  --pieces N[:MS]     send each answer in pieces of N bytes, MS milliseconds apart
  --answer-limit N    send at most N bytes of each answer (not the wake-up, not echoes)
  --wake-length N     bytes in the wake-up answer (default 4; 3 and 5 are faults)

  --help              show this text and exit

A frame whose check byte is wrong is echoed but not answered, like a garbled frame
on a real terminal; a frame whose bytes pause for more than 150 ms is forgotten.
Exit status: 0 after a clean stop, 1 when the memory file or the pseudo-terminal
cannot be used, 2 on wrong usage.
)";
}

} // namespace hlsim
