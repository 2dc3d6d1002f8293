#pragma once
// How hlctl runs one terminal transaction on the calling thread: its reports become output
// (a progress line on a terminal, the clock warning, the warnings about a slow line, the
// failure text), and SIGINT or SIGTERM end it at its next exchange.
#include "link/LinkProfile.h"
#include "link/TransferJob.h"

#include <cstdio>
#include <string>

namespace hlctl::TransactionRun {

// Runs `transaction` with `profile` on `device`; returns its final code. After an
// interruption it says nothing (the process ends by its signal).
int Run(hl::Transaction transaction, const hl::LinkProfile& profile, const std::string& device,
        hl::TransferAreaPtr area, std::FILE* err);

// The process's exit status for a final code: 0 for success, else the code.
int ExitStatus(int final);

// Notes SIGINT or SIGTERM: the running transaction ends at its next exchange. Async-signal-safe.
void Interrupt();
// Whether a signal came: the command then writes nothing more.
bool Interrupted();

} // namespace hlctl::TransactionRun
