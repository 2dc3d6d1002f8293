/*
 * Makes each program's link profile and port settings group once, as function-local statics. It
 * also runs an invocation's transaction either on the --device path or on the port chosen from
 * that program's settings group.
 */
#include "tools/Invocation.h"

#include "link/PortChoice.h"
#include "tools/TransactionRun.h"

#include <QFile>

namespace hlctl {

const Program& SetupProgram()
{
    static const Program program{hl::LinkProfile::Setup(), hl::PortChoice::SetupGroup()};
    return program;
}

const Program& ReadoutProgram()
{
    static const Program program{hl::LinkProfile::Readout(), hl::PortChoice::ReadoutGroup()};
    return program;
}

int Invocation::run(hl::Transaction transaction, hl::TransferAreaPtr area) const
{
    if (device)
        return TransactionRun::Run(transaction, program->profile, QFile::encodeName(*device).toStdString(),
                                   std::move(area), err);
    hl::PortChoice choice(program->group);
    // --port counts from 1 and selectPort from 0, so --port 3 selects index 2; -1 keeps the
    // group's own choice.
    if (port != -1)
        choice.selectPort(port - 1);
    return TransactionRun::Run(transaction, program->profile, choice.device(), std::move(area), err);
}

JobRunner Invocation::runner() const
{
    // The lambda captures this, so the runner must not outlive the Invocation.
    return [this](hl::Transaction transaction, hl::TransferAreaPtr area) { return run(transaction, std::move(area)); };
}

} // namespace hlctl
