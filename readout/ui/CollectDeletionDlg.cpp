/*
 * Sets up the deletion dialog with the job and the readout's memory, and keeps the job's final
 * code for the caller while handing only done, progress and close reports to the base dialog.
 */
#include "readout/ui/CollectDeletionDlg.h"

#include "docview/DialogUnits.h"
#include "readout/core/CollectDeletion.h"
#include "readout/core/ReadoutTransactions.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace hlminid {

CollectDeletionDlg::CollectDeletionDlg(hl::TransferWorker& worker, const records::DataImage& readout, QWidget* parent)
    : ProgressDialog(worker, JOB_DELETE_UNCHANGED, CollectDeletion::Memory(readout), parent, kWithoutCloseBox)
{
    setObjectName(QStringLiteral("collectDeletion"));
    setWindowTitle(QStringLiteral("Daten löschen"));
    startButton()->setText(QStringLiteral("OK"));
    auto* text = new QLabel(QStringLiteral("Die eingesammelten Daten im Horalux Dere löschen"), this);

    const docview::DialogUnits du(font());
    setFixedSize(du.x(317), du.y(48));
    du.place(startButton(), 260, 5, 50, 14);
    du.place(cancelButton(), 260, 25, 50, 14);
    du.place(text, 9, 9);
    du.place(progressBar(), 9, 25, 235, 14);
}

void CollectDeletionDlg::onReport(int code, int value)
{
    // The code is kept before any handling, so final() holds it even when the base closes the
    // dialog.
    if (code == hl::TR_CLOSE || hl::IsFinalCode(code))
        final_ = code;
    if (code == hl::TR_DONE || code == hl::TR_PROGRESS || code == hl::TR_CLOSE) {
        ProgressDialog::onReport(code, value);
        return;
    }
    // Any other final code closes the dialog as rejected without the base's handling; the caller
    // turns final() into words.
    if (hl::IsFinalCode(code))
        closeRejected();
}

} // namespace hlminid
