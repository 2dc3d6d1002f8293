#pragma once
// The box both programs show when the port's device does not exist: the failure and, below
// it, the reason.
#include "link/TransferTexts.h"
#include "link/TransferWorker.h"

#include <QString>

namespace hltest {

inline const QString kMissingPortBox = QStringLiteral(
    "Schnittstelle kann nicht geöffnet werden\n\nDas Gerät gibt es nicht, oder es lässt sich nicht öffnen.");

// A progress dialog's box for a line or port failure: `box`, then the port `worker` uses,
// its device and what to check.
inline QString WithPortAdvice(const QString& box, const hl::TransferWorker& worker)
{
    return box + QStringLiteral("\n\n") +
           hl::PortAdviceText(hl::PortTable::clamp(worker.comPort()) + 1, worker.ports().device(worker.comPort()));
}

} // namespace hltest
