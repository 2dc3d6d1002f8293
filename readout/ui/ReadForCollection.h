#pragma once
// The archive window's read of a terminal, done as "Daten lesen" does it: the read's progress
// dialog on the program's worker, then the readout taken as the document takes it (the date
// question in daily statistics with an implausible terminal date, the events decoded).
#include "archivewindow/ArchiveView.h"

namespace hl {
class TransferWorker;
}

namespace hlminid {

// `worker` must outlive every view the reader is handed to.
archivewindow::ReadTerminal ReadForCollection(hl::TransferWorker& worker);

} // namespace hlminid
