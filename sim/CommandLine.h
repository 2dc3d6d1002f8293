#pragma once
// The hlsim program's command line.
#include "sim/Config.h"

#include <string>
#include <vector>

namespace hlsim {

struct CommandLine {
    Config config;
    std::string memoryFile; // --memory; loaded by the program, not by the parser
    bool help = false;
};

// Parses the arguments after the program name. On wrong usage returns false with a
// one-line reason in `error`.
bool ParseCommandLine(const std::vector<std::string>& args, CommandLine* out, std::string* error);

// The text that --help prints.
std::string HelpText();

} // namespace hlsim
