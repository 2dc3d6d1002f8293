#pragma once
// "Daten löschen": deletes the terminal's recorded data (job 23).
#include "setup/ui/CProgressDlg.h"

namespace hlmini {

class CDatenLoeschenDlg : public CProgressDlg {
    Q_OBJECT
public:
    CDatenLoeschenDlg(hl::TransferWorker& worker, QWidget* parent = nullptr);
};

} // namespace hlmini
