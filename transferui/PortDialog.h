#pragma once
// "Schnittstelle": chooses the port COM1..COM4 and shows, editable, the device behind it,
// with the serial devices present on this PC to pick from (stable names first, each with its
// adapter's name). Both programs' port dialog; where the choice is stored is the program's
// business.
#include "docview/Dialog.h"
#include "link/PortTable.h"
#include "link/SerialPorts.h"

#include <QPoint>
#include <QString>

#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;

namespace transferui {

class PortDialog : public docview::Dialog {
    Q_OBJECT
public:
    // Where the programs' dialogs differ: the label's text and the places of the label,
    // the number field (20 or 21 wide), its hint and the buttons, in dialog units. The
    // defaults are the setup program's.
    struct Layout {
        QString label = QStringLiteral("Com einstellen");
        QPoint labelAt{10, 6};
        QPoint numberAt{65, 5};
        int numberWidth = 21;
        QPoint hintAt{67, 21};
        int buttonsX = 110;
    };

    PortDialog(int comNumber, const hl::PortTable& ports, QWidget* parent = nullptr);
    PortDialog(int comNumber, const hl::PortTable& ports, const Layout& layout, QWidget* parent = nullptr);
    // `present`: the devices offered in the device field's list (ListSerialPorts() above).
    PortDialog(int comNumber, const hl::PortTable& ports, const Layout& layout,
               std::vector<hl::SerialPortInfo> present, QWidget* parent = nullptr);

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
    void showAdapter(const QString& device);

    int comNumber_;
    hl::PortTable ports_;
    int shownPort_ = -1; // index whose device the "Gerät:" field shows, -1 for none

    QLineEdit* numberEdit_;
    std::vector<hl::SerialPortInfo> present_;
    QLineEdit* deviceEdit_;     // the device field, the editor of deviceChoice_
    QComboBox* deviceChoice_;   // its list of the devices present
    QLabel* adapterLabel_;      // what the device in the field is
};

} // namespace transferui
