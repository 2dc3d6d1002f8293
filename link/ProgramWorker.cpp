/*
 * Makes the program's transfer worker on first use and keeps its port choice. Loading reads the
 * group's stored choice and passes it to the worker. Storing sets the worker first, then writes
 * the choice, making a PortChoice if none was loaded.
 */
#include "link/ProgramWorker.h"

namespace hl {

ProgramWorker::ProgramWorker(const QString& group, const LinkProfile& profile,
                             std::map<std::uint32_t, Transaction> jobs)
    : group_(group), profile_(profile), jobs_(std::move(jobs))
{
}

ProgramWorker::~ProgramWorker()
{
    if (worker_)
        worker_->stop();
}

TransferWorker& ProgramWorker::worker()
{
    if (!worker_)
        worker_ = std::make_unique<TransferWorker>(profile_, jobs_);
    return *worker_;
}

void ProgramWorker::loadPortChoice(const std::string& device)
{
    // emplace replaces any earlier choice, so each load rereads the group's settings.
    portChoice_.emplace(group_);
    if (!device.empty())
        portChoice_->overrideDevice(device);
    worker().setPorts(portChoice_->ports());
    worker().setComPort(portChoice_->comPort());
}

void ProgramWorker::storePortChoice(int comPort, const PortTable& ports)
{
    worker().setComPort(comPort);
    worker().setPorts(ports);
    if (!portChoice_)
        portChoice_.emplace(group_);
    portChoice_->store(comPort, ports);
}

} // namespace hl
