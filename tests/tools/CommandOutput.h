#pragma once
// Runs a command that writes to two streams and collects its exit status and what it wrote.
#include <cstdio>
#include <string>

struct CommandResult {
    int status;
    std::string out;
    std::string err;
};

inline std::string ReadAndClose(std::FILE* f)
{
    std::rewind(f);
    std::string text;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        text.append(buffer, n);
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
