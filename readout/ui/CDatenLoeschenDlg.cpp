/*
 * Drives the two-stage delete. The dialog first runs JOB_READ_RECORD_STATE into memory_, an area
 * of the terminal's memory size, and onReport intercepts the end of that job to call decide.
 * decide asks the user only when the terminal holds records that no saved readout holds; it then
 * sets deleting_ and continues with JOB_DELETE_UNCHANGED. deleting_ tells onReport which stage a
 * report belongs to, and every other report goes to ProgressDialog.
 */
#include "readout/ui/CDatenLoeschenDlg.h"

#include "docview/DialogUnits.h"
#include "readout/core/ReadoutTransactions.h"
#include "readout/core/RecordState.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace hlminid {

// The area is made first, so one pointer goes both to ProgressDialog as its job area and to
// memory_, which decide reads.
CDatenLoeschenDlg::CDatenLoeschenDlg(hl::TransferWorker& worker, SavedElsewhere saved, QWidget* parent)
    : CDatenLoeschenDlg(worker, std::make_shared<hl::TransferArea>(records::DataImage::kMemorySize), std::move(saved), parent)
{
}

CDatenLoeschenDlg::CDatenLoeschenDlg(hl::TransferWorker& worker, hl::TransferAreaPtr memory, SavedElsewhere saved,
                                     QWidget* parent)
    : ProgressDialog(worker, JOB_READ_RECORD_STATE, memory, parent, kWithoutCloseBox),
      memory_(std::move(memory)), saved_(std::move(saved))
{
    setWindowTitle(QStringLiteral("Daten löschen"));
    startButton()->setText(QStringLiteral("OK"));
    auto* text = new QLabel(QStringLiteral("Daten im Horalux Dere löschen. Vorbereitung für neue Datenerfassung"), this);

    const docview::DialogUnits du(font());
    setFixedSize(du.x(317), du.y(48));
    du.place(startButton(), 260, 5, 50, 14);
    du.place(cancelButton(), 260, 25, 50, 14);
    du.place(text, 9, 9);
    du.place(progressBar(), 9, 25, 235, 14);
}

QString CDatenLoeschenDlg::UnsavedDataQuestion()
{
    return QStringLiteral("Im Terminal sind Daten, die noch nicht gelesen und gespeichert sind. Trotzdem löschen?");
}

void CDatenLoeschenDlg::onReport(int code, int value)
{
    // The state read has ended, or the deletion found the terminal changed since it (the
    // area then holds the blocks read again).
    if ((code == hl::TR_DONE && !deleting_) || (code == hl::TR_NOT_EMPTY && deleting_)) {
        decide();
        return;
    }
    ProgressDialog::onReport(code, value);
}

void CDatenLoeschenDlg::decide()
{
    const std::uint8_t* memory = memory_->data();
    // A missing saved_ callback counts as not saved, so the question is asked whenever records are
    // present.
    if (TerminalHoldsRecords(memory) && !(saved_ && saved_(memory))) {
        if (showBox(UnsavedDataQuestion(), docview::MessageIcon::Question, QMessageBox::Yes | QMessageBox::No,
                    QMessageBox::No) != QMessageBox::Yes) {
            closeRejected();
            return;
        }
    }
    // Set before continuing, so the deletion's own TR_DONE is not taken for the end of a state
    // read and passes to ProgressDialog::onReport.
    deleting_ = true;
    continueWith(JOB_DELETE_UNCHANGED);
}

} // namespace hlminid
