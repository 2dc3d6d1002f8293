#pragma once
// The readout program's About box: program icon, name and version, OK.
#include "docview/AboutDialog.h"

namespace hlminid {

class CInfoDlg : public docview::AboutDialog {
    Q_OBJECT
public:
    explicit CInfoDlg(QWidget* parent = nullptr);
    ~CInfoDlg() override;
};

} // namespace hlminid
