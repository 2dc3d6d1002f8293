#pragma once
// "SetUp lesen": reads the terminal's setup into the dialog's own image (job 20).
#include "setup/core/SetupImage.h"
#include "transferui/ProgressDialog.h"

namespace hlmini {

class CSetupLesenDlg : public transferui::ProgressDialog {
    Q_OBJECT
public:
    CSetupLesenDlg(hl::TransferWorker& worker, QWidget* parent = nullptr);

    // The image read: all zero until the job has ended with TR_DONE; then bytes 0..515
    // as the worker wrote them (memory, firmware version and its flag), 516..561 zero.
    const SetupImage& image() const { return image_; }

protected:
    void transferDone(const hl::TransferArea& area) override;

private:
    SetupImage image_;
};

} // namespace hlmini
