/*
 * Sets up the read dialog over a transfer area sized to a full DataImage and runs JOB_READ_DATA
 * through the shared ProgressDialog. The constructor only sets texts and places controls.
 * transferDone is the hand-off point after the job: it copies the area into the dialog's own
 * image, which the caller reads through image().
 */
#include "readout/ui/CDatenLesenDlg.h"

#include "docview/DialogUnits.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

namespace hlminid {

CDatenLesenDlg::CDatenLesenDlg(hl::TransferWorker& worker, QWidget* parent)
    : ProgressDialog(worker, hl::JOB_READ_DATA, std::make_shared<hl::TransferArea>(records::DataImage::kSize), parent,
                     kWithoutCloseBox)
{
    setWindowTitle(QStringLiteral("Daten lesen"));
    startButton()->setText(QStringLiteral("OK"));
    auto* text = new QLabel(QStringLiteral("Daten aus dem Horalux Dere auslesen"), this);

    // Sizes and positions are given in dialog units of the dialog's font, so the layout scales
    // with that font.
    const docview::DialogUnits du(font());
    setFixedSize(du.x(272), du.y(48));
    du.place(startButton(), 215, 5, 50, 14);
    du.place(cancelButton(), 215, 25, 50, 14);
    du.place(text, 10, 10);
    du.place(progressBar(), 10, 25, 195, 14);
}

// Copies at most DataImage::kSize bytes. A shorter area leaves the rest of the image as it was; a
// longer one is cut at kSize.
void CDatenLesenDlg::transferDone(const hl::TransferArea& area)
{
    // The job has ended: the area is ours again and holds what the terminal sent.
    std::copy_n(area.begin(), std::min<std::size_t>(area.size(), records::DataImage::kSize), image_.data());
}

} // namespace hlminid
