#pragma once
// The About box: program icon, name and version, OK.
#include <QDialog>

namespace hlmini {

class CInfoDlg : public QDialog {
    Q_OBJECT
public:
    explicit CInfoDlg(QWidget* parent = nullptr);
    ~CInfoDlg() override;
};

} // namespace hlmini
