#pragma once
// The setup program's "Daten löschen" dialog, with a close box (see
// transferui::DeleteDataDialog).
#include "transferui/DeleteDataDialog.h"

namespace hlmini {

class CDatenLoeschenDlg : public transferui::DeleteDataDialog {
    Q_OBJECT
public:
    explicit CDatenLoeschenDlg(hl::TransferWorker& worker, QWidget* parent = nullptr)
        : DeleteDataDialog(worker, parent)
    {
    }
};

} // namespace hlmini
