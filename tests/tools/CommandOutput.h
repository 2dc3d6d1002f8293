#pragma once
// Runs a command that writes to two streams and collects its exit status and what it wrote.
#include "ProgramRun.h"

#include <cstdio>
#include <string>

struct CommandResult {
    int status;
    std::string out;
    std::string err;
};

inline std::string ReadAndClose(std::FILE* f)
{
    std::string text = hltest::ReadAll(f);
    std::fclose(f);
    return text;
}

// `command(out, err)` returns the exit status.
template <typename Command>
CommandResult Capture(Command command)
{
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    const int status = command(out, err);
    return {status, ReadAndClose(out), ReadAndClose(err)};
}
