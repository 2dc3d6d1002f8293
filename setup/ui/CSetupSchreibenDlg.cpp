/*
 * Sets up the write dialog. The base ProgressDialog runs the write job with an area copied from
 * the document's image. onReport handles two reports itself and passes every other one to the
 * base.
 */
#include "setup/ui/CSetupSchreibenDlg.h"

#include "docview/DialogUnits.h"
#include "setup/core/SetupTexts.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace hlmini {

CSetupSchreibenDlg::CSetupSchreibenDlg(hl::TransferWorker& worker, const SetupImage& documentImage,
                                       QWidget* parent)
    : ProgressDialog(worker, hl::JOB_WRITE_SETUP,
                   std::make_shared<hl::TransferArea>(documentImage.data(),
                                                      documentImage.data() + SetupImage::kSize),
                   parent)
{
    setWindowTitle(QStringLiteral("SetUp schreiben"));
    startButton()->setText(QStringLiteral("OK"));
    auto* text = new QLabel(QStringLiteral("SetUp-Daten in das Horalux schreiben"), this);

    const docview::DialogUnits du(font());
    setFixedSize(du.x(297), du.y(48));
    du.place(startButton(), 230, 5, 50, 14);
    du.place(cancelButton(), 230, 25, 50, 14);
    du.place(progressBar(), 16, 24, 190, 14);
    du.place(text, 15, 10);
}

void CSetupSchreibenDlg::onReport(int code, int value)
{
    switch (code) {
    // The box only informs; nothing here closes the dialog or stops the job.
    case hl::TR_CLOCK_DEVIATES:
        // Only a warning: the job goes on and its later reports still arrive.
        showBox(ClockDeviatesText());
        break;
    case hl::TR_NOT_EMPTY:
        // The terminal refuses the write while it holds data: a stop box is shown and the dialog
        // closes as rejected.
        showBox(NotEmptyText(), docview::MessageIcon::Stop);
        closeRejected();
        break;
    default:
        // Progress, completion and failures are left to ProgressDialog.
        ProgressDialog::onReport(code, value);
        break;
    }
}

} // namespace hlmini
