#pragma once
// "SetUp schreiben": writes a copy of the document's image to the terminal (job 21).
#include "setup/core/SetupImage.h"
#include "transferui/ProgressDialog.h"

namespace hlmini {

class CSetupSchreibenDlg : public transferui::ProgressDialog {
    Q_OBJECT
public:
    // Copies all 562 bytes of `documentImage`; the document is not touched afterwards.
    CSetupSchreibenDlg(hl::TransferWorker& worker, const SetupImage& documentImage,
                       QWidget* parent = nullptr);

protected:
    // Adds the clock warning (the dialog stays open) and the refusal of a terminal that
    // still holds recorded data.
    void onReport(int code, int value) override;
};

} // namespace hlmini
