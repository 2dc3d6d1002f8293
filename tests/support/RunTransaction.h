#pragma once
// Runs one transaction on the calling thread, as hlctl does, and returns its final code (-1
// when it did not report exactly one, last).
#include "Reports.h"
#include "link/TransferJob.h"

#include <string>

namespace hltest {

inline int RunTransaction(hl::Transaction transaction, const hl::LinkProfile& profile, const std::string& device,
                          hl::TransferAreaPtr area)
{
    hl::TransactionContext job(profile);
    job.device = device;
    job.data = std::move(area);
    Reports reports;
    job.post = reports.post();
    transaction(job);
    return reports.final();
}

} // namespace hltest
