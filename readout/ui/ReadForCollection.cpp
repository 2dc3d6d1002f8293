/*
 * Builds the archive window's terminal read as a callable that runs the read dialog and passes the
 * result through a fresh readout document.
 */
#include "readout/ui/ReadForCollection.h"

#include "docview/MessageBox.h"
#include "readout/core/CHLminiDDoc.h"
#include "readout/ui/CDatenLesenDlg.h"
#include "readout/ui/CHLminiDView.h"

namespace hlminid {

archivewindow::ReadTerminal ReadForCollection(hl::TransferWorker& worker)
{
    return [&worker](QWidget* parent) -> std::optional<records::DataImage> {
        CDatenLesenDlg dlg(worker, parent);
        // A cancelled or failed read returns no image.
        if (dlg.exec() != QDialog::Accepted)
            return std::nullopt;
        CHLminiDDoc readout;
        // A new, empty document takes the read as "Daten lesen" would.
        readout.onNewDocument();
        // The callback asks the date question and counts only Yes as agreement.
        readout.takeReadImage(&dlg.image(), [parent] {
            return docview::ShowMessage(parent, CHLminiDView::DateQuestionText(), docview::MessageIcon::Question,
                                        QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
        });
        // The image is returned after the document has taken it.
        return readout.image();
    };
}

} // namespace hlminid
