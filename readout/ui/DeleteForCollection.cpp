/*
 * Builds the archive window's terminal deletion: a callable that runs the deletion dialog on the
 * given worker and maps its final code to an outcome and a text.
 */
#include "readout/ui/DeleteForCollection.h"

#include "link/TransferTexts.h"
#include "readout/core/CollectDeletion.h"
#include "readout/ui/CollectDeletionDlg.h"

namespace hlminid {

archivewindow::DeleteTerminal DeleteForCollection(hl::TransferWorker& worker)
{
    using archivewindow::TerminalDeletion;
    // The worker is captured by reference, which is why it must outlive every view holding this
    // callable.
    return [&worker](const records::DataImage& readout, QWidget* parent) -> TerminalDeletion {
        CollectDeletionDlg dlg(worker, readout, parent);
        dlg.exec();
        // No final code means the job never started, so the terminal's data stays for the next
        // collection.
        if (!dlg.final())
            return {TerminalDeletion::Outcome::Kept,
                    QStringLiteral("Im Terminal nicht gelöscht: abgebrochen. Die nächste Sammlung holt die Daten.")};
        switch (CollectDeletion::OutcomeOf(*dlg.final())) {
        case CollectDeletion::Outcome::Deleted:
            return {TerminalDeletion::Outcome::Deleted, CollectDeletion::DeletedText()};
        case CollectDeletion::Outcome::TerminalChanged:
            return {TerminalDeletion::Outcome::Kept, CollectDeletion::TerminalChangedText()};
        // Incomplete leaves the switch and ends in the Failed outcome below.
        case CollectDeletion::Outcome::Incomplete:
            break;
        }
        const QString reason = hl::TransferFailureText(*dlg.final());
        // The failure text is put in front, followed by ". ", only when it is not empty; otherwise
        // only the incomplete text remains.
        return {TerminalDeletion::Outcome::Failed,
                (reason.isEmpty() ? QString() : reason + QStringLiteral(". ")) + CollectDeletion::IncompleteText()};
    };
}

} // namespace hlminid
