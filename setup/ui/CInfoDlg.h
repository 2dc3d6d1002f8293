#pragma once
// The About box: program icon, name and version, OK.
#include "docview/Dialog.h"

namespace hlmini {

class CInfoDlg : public docview::Dialog {
    Q_OBJECT
public:
    explicit CInfoDlg(QWidget* parent = nullptr);
    ~CInfoDlg() override;
};

} // namespace hlmini
