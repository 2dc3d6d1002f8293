#pragma once
// The setup program's "Schnittstelle" dialog (see transferui::PortDialog).
#include "transferui/PortDialog.h"

namespace hlmini {

class CComDlg : public transferui::PortDialog {
    Q_OBJECT
public:
    using PortDialog::PortDialog;
};

} // namespace hlmini
