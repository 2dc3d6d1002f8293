#pragma once
// The archive window's deletion after "Jetzt einsammeln", as hlctl collect --delete runs it
// (CollectDeletion): the collected read's memory compared with the terminal's, and deleted
// only when equal, with a progress dialog on the program's worker.
#include "archivewindow/TerminalDeletion.h"

namespace hl {
class TransferWorker;
}

namespace hlminid {

// `worker` must outlive every view the deletion is handed to.
archivewindow::DeleteTerminal DeleteForCollection(hl::TransferWorker& worker);

} // namespace hlminid
