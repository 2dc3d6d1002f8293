#pragma once
// The readout program's "Schnittstelle" dialog (see transferui::PortDialog), in its own layout.
#include "transferui/PortDialog.h"

namespace hlminid {

class CComDlg : public transferui::PortDialog {
    Q_OBJECT
public:
    CComDlg(int comNumber, const hl::PortTable& ports, QWidget* parent = nullptr);
};

} // namespace hlminid
