#pragma once
// The readout program's "Daten löschen": deletes the terminal's recorded data (job 23), with
// the readout program's texts and without close box.
#include "transferui/ProgressDialog.h"

namespace hlminid {

class CDatenLoeschenDlg : public transferui::ProgressDialog {
    Q_OBJECT
public:
    explicit CDatenLoeschenDlg(hl::TransferWorker& worker, QWidget* parent = nullptr);
};

} // namespace hlminid
