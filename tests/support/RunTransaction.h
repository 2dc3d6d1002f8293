#pragma once
// Runs one transaction on the calling thread, as hlctl does, and returns its final code (-1
// when it did not report exactly one, last).
#include "Reports.h"
#include "link/TransferJob.h"

#include <functional>
#include <memory>
#include <string>

namespace hltest {

// On `device`, or on the line that `openLine` opens (a simulated terminal in this process).
inline int RunTransaction(hl::Transaction transaction, const hl::LinkProfile& profile, const std::string& device,
                          hl::TransferAreaPtr area, std::function<std::unique_ptr<hl::SerialLine>()> openLine = {})
{
    hl::TransactionContext job(profile);
    job.device = device;
    job.openLine = std::move(openLine);
    job.data = std::move(area);
    Reports reports;
    job.post = reports.post();
    transaction(job);
    return reports.final();
}

} // namespace hltest
