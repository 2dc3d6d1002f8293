/*
 * RunTimed builds a context for the device and transfer area, calls the transaction directly, and
 * measures that call's wall time.
 */
#pragma once
// Runs one transaction to its end on the calling thread and times it.
#include "link/TransferJob.h"

#include <chrono>
#include <string>

struct TimedTransaction {
    int final = 0;
    double seconds = 0;
};

inline TimedTransaction RunTimed(hl::Transaction transaction, const std::string& device, const hl::LinkProfile& profile,
                                 hl::TransferAreaPtr area)
{
    hl::TransactionContext job(profile);
    job.device = device;
    job.data = std::move(area);
    TimedTransaction result;
    // Codes that are not final are ignored; final stays 0 if none arrives.
    job.post = [&](int code, int) {
        if (hl::IsFinalCode(code))
            result.final = code;
    };
    const auto start = std::chrono::steady_clock::now();
    transaction(job);
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return result;
}
