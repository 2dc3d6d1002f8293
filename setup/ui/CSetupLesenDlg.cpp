/*
 * Sets up the read dialog. The base ProgressDialog runs the read job on a fresh area of
 * SetupImage::kSize bytes, and transferDone copies what came back into the dialog's own image.
 * CHLminiView takes that image only when the dialog is accepted.
 */
#include "setup/ui/CSetupLesenDlg.h"

#include "docview/DialogUnits.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

namespace hlmini {

CSetupLesenDlg::CSetupLesenDlg(hl::TransferWorker& worker, QWidget* parent)
    : ProgressDialog(worker, hl::JOB_READ_SETUP,
                   std::make_shared<hl::TransferArea>(SetupImage::kSize), parent)
{
    setWindowTitle(QStringLiteral("SetUp lesen"));
    startButton()->setText(QStringLiteral("Start"));
    auto* text = new QLabel(QStringLiteral("SetUp-Daten aus dem Horalux lesen"), this);

    const docview::DialogUnits du(font());
    // Sizes and positions are in dialog units, turned into pixels by the dialog's font.
    setFixedSize(du.x(297), du.y(48));
    du.place(startButton(), 229, 7, 50, 14);
    du.place(cancelButton(), 229, 24, 50, 14);
    du.place(progressBar(), 16, 24, 190, 14);
    du.place(text, 15, 10);
}


// Copies at most kSize bytes: a shorter area fills the front of the image and leaves the rest as
// it was, and a longer one is cut at kSize.
void CSetupLesenDlg::transferDone(const hl::TransferArea& area)
{
    // The job has ended: the area is ours again and holds what the terminal sent.
    std::copy_n(area.begin(), std::min<std::size_t>(area.size(), SetupImage::kSize), image_.data());
}

} // namespace hlmini
