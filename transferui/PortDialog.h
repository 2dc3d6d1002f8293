#pragma once
// "Schnittstelle": chooses the port COM1..COM4 and shows, editable, the device behind it.
// Both programs' port dialog; where the choice is stored is the program's business.
#include "docview/Dialog.h"
#include "link/PortTable.h"

class QLineEdit;

namespace transferui {

class PortDialog : public docview::Dialog {
    Q_OBJECT
public:
    PortDialog(int comNumber, const hl::PortTable& ports, QWidget* parent = nullptr);

    // 1..4 after Accepted.
    int comNumber() const { return comNumber_; }
    // The device paths of all four ports, as edited in the dialog.
    hl::PortTable ports() const { return ports_; }

    // Takes the fields, checks them, and closes only if all are valid.
    void accept() override;

private:
    bool exchange(bool save);
    void numberChanged(const QString& text);
    void deviceEdited(const QString& text);

    int comNumber_;
    hl::PortTable ports_;
    int shownPort_ = -1; // index whose device the "Gerät:" field shows, -1 for none

    QLineEdit* numberEdit_;
    QLineEdit* deviceEdit_;
};

} // namespace transferui
