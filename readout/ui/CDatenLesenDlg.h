#pragma once
// "Daten lesen": reads the terminal's recorded data into the dialog's own image (job 20).
// No close box: the worker writes into the image block by block until the job's final
// report, so the dialog ends only with that report or before its start.
#include "records/DataImage.h"
#include "transferui/ProgressDialog.h"

namespace hlminid {

class CDatenLesenDlg : public transferui::ProgressDialog {
    Q_OBJECT
public:
    explicit CDatenLesenDlg(hl::TransferWorker& worker, QWidget* parent = nullptr);

    // All zero until the job has ended with TR_DONE; then the area as the worker left it:
    // the terminal's memory, its clock, the clock-read flag and the firmware version.
    const records::DataImage& image() const { return image_; }

protected:
    void transferDone(const hl::TransferArea& area) override;

private:
    records::DataImage image_;
};

} // namespace hlminid
