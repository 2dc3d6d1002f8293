#pragma once
// The hlsim program's command line.
#include "sim/Config.h"
#include "sim/Recording.h"
#include "sim/TcpSimulator.h"

#include <optional>

#include <string>
#include <vector>

namespace hlsim {

struct CommandLine {
    Config config;
    std::string memoryFile; // --memory; loaded by the program, not by the parser
    // --record-days, --seed, --storage; recorded by the program over the loaded memory, with
    // the terminal's clock as "now" (RecordingOptions::now is not set by the parser).
    std::optional<RecordingOptions> recording;
    std::optional<TcpEndpoint> tcp; // --tcp, --rfc2217, --hang-up-after: served over TCP, not on a pty
    bool help = false;
};

// Parses the arguments after the program name. On wrong usage returns false with a
// one-line reason in `error`.
bool ParseCommandLine(const std::vector<std::string>& args, CommandLine* out, std::string* error);

// The text that --help prints.
std::string HelpText();

// An option as --help and the manual page explain it.
struct OptionHelp {
    std::string section;            // the group it is listed in; "" for the last, untitled one
    std::vector<std::string> names; // without dashes: {"h", "help"}
    std::string valueName;          // "" for a flag
    std::vector<std::string> help;  // the lines of its help
};
// Every option, in the order of --help.
std::vector<OptionHelp> OptionHelps();

} // namespace hlsim
