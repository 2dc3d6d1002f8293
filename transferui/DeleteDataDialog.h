#pragma once
// "Daten löschen": deletes the terminal's recorded data (job 23), in both programs.
#include "transferui/ProgressDialog.h"

namespace transferui {

class DeleteDataDialog : public ProgressDialog {
    Q_OBJECT
public:
    DeleteDataDialog(hl::TransferWorker& worker, QWidget* parent = nullptr,
                     Qt::WindowFlags flags = docview::Dialog::kFlags);
};

} // namespace transferui
