#pragma once
// One program's side of the terminal: its transfer worker, made with the program's link
// profile and job table, and the port that the worker's jobs go to, as chosen in the
// program's own settings group. Each program keeps its own choice, so choosing a port in one
// never changes the other's.
#include "link/LinkProfile.h"
#include "link/PortChoice.h"
#include "link/TransferJob.h"
#include "link/TransferWorker.h"

#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace hl {

class ProgramWorker {
public:
    // `group` is the program's settings group (PortChoice::SetupGroup(), ReadoutGroup()).
    ProgramWorker(const QString& group, const LinkProfile& profile, std::map<std::uint32_t, Transaction> jobs);
    // Stops the worker if it was made.
    ~ProgramWorker();
    ProgramWorker(const ProgramWorker&) = delete;
    ProgramWorker& operator=(const ProgramWorker&) = delete;

    // The worker, made on first use on the calling (GUI) thread, to which it reports.
    TransferWorker& worker();

    // The stored choice of the program's group for the next jobs; a non-empty `device`
    // (the command line's --device) stands for the chosen port's device in this run only.
    void loadPortChoice(const std::string& device);

    // "COM einstellen" confirmed: the port and devices for the next jobs, stored in the
    // program's settings ("Com Num" and the devices). A device given for this run is not
    // written; the stored device of that port stays.
    void storePortChoice(int comPort, const PortTable& ports);

private:
    QString group_;
    LinkProfile profile_;
    std::map<std::uint32_t, Transaction> jobs_;
    std::unique_ptr<TransferWorker> worker_;
    std::optional<PortChoice> portChoice_; // loaded at the start
};

} // namespace hl
