#include "transferui/PortDialog.h"

#include "docview/DataExchange.h"
#include "docview/Dialog.h"
#include "docview/DialogUnits.h"
#include "link/DeviceAddress.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace transferui {

PortDialog::PortDialog(int comNumber, const hl::PortTable& ports, QWidget* parent)
    : PortDialog(comNumber, ports, Layout(), parent)
{
}

PortDialog::PortDialog(int comNumber, const hl::PortTable& ports, const Layout& layout, QWidget* parent)
    : PortDialog(comNumber, ports, layout, hl::ListSerialPorts(), parent)
{
}

PortDialog::PortDialog(int comNumber, const hl::PortTable& ports, const Layout& layout,
                       std::vector<hl::SerialPortInfo> present, QWidget* parent)
    : docview::Dialog(parent),
      comNumber_(comNumber), ports_(ports), present_(std::move(present))
{
    setWindowTitle(QStringLiteral("Schnittstelle"));

    // Created in tab order.
    const auto [ok, cancel] = docview::AddOkCancel(this);
    auto* label = new QLabel(layout.label, this);
    numberEdit_ = new QLineEdit(this);
    numberEdit_->setObjectName(QStringLiteral("number"));
    auto* hint = new QLabel(QStringLiteral("1...4"), this);
    auto* deviceLabel = new QLabel(QStringLiteral("Gerät:"), this);
    deviceChoice_ = new QComboBox(this);
    deviceChoice_->setObjectName(QStringLiteral("deviceChoice"));
    deviceChoice_->setEditable(true);
    deviceChoice_->setInsertPolicy(QComboBox::NoInsert);
    deviceEdit_ = new QLineEdit(this);
    deviceEdit_->setObjectName(QStringLiteral("device"));
    deviceChoice_->setLineEdit(deviceEdit_);
    for (const hl::SerialPortInfo& port : present_) {
        deviceChoice_->addItem(QString::fromStdString(port.path));
        deviceChoice_->setItemData(deviceChoice_->count() - 1, hl::SerialPortLabel(port), Qt::ToolTipRole);
    }
    adapterLabel_ = new QLabel(this);
    adapterLabel_->setObjectName(QStringLiteral("adapter"));

    connect(numberEdit_, &QLineEdit::textChanged, this, &PortDialog::numberChanged);
    connect(deviceEdit_, &QLineEdit::textEdited, this, &PortDialog::deviceEdited);
    connect(deviceChoice_, &QComboBox::textActivated, this, &PortDialog::deviceEdited);
    connect(deviceEdit_, &QLineEdit::textChanged, this, &PortDialog::showAdapter);

    // Wider than the four-port dialog it grew from: stable device names are long.
    const docview::DialogUnits du(font());
    const int widened = 78;
    setFixedSize(du.x(172 + widened), du.y(78));
    du.place(ok, layout.buttonsX + widened, 5, 50, 14);
    du.place(cancel, layout.buttonsX + widened, 25, 50, 14);
    du.place(label, layout.labelAt.x(), layout.labelAt.y());
    du.place(numberEdit_, layout.numberAt.x(), layout.numberAt.y(), layout.numberWidth, 14);
    du.place(hint, layout.hintAt.x(), layout.hintAt.y());
    du.place(deviceLabel, 10, 47);
    du.place(deviceChoice_, 40, 45, 200, 14);
    du.place(adapterLabel_, 40, 62, 200, 10);

    exchange(false);
}

void PortDialog::numberChanged(const QString& text)
{
    // The device field follows the number while it names one of the four ports.
    const std::optional<int> number = docview::ParseInt(text);
    if (number && *number >= 1 && *number <= 4) {
        shownPort_ = *number - 1;
        deviceChoice_->setEditText(QString::fromStdString(ports_.devices[static_cast<std::size_t>(shownPort_)]));
        deviceChoice_->setEnabled(true);
    } else {
        shownPort_ = -1;
        deviceChoice_->setEditText(QString());
        deviceChoice_->setEnabled(false);
    }
    // Also when the text stayed (the list's first entry is shown from the start).
    showAdapter(deviceEdit_->text());
}

void PortDialog::showAdapter(const QString& device)
{
    // The adapter of the device in the field, found under its stable or its kernel name. A
    // local path that leads nowhere (an adapter not plugged in) is said to be absent; other
    // devices (a simulator's pseudo-terminal, a network server) have nothing to show.
    const std::string path = device.trimmed().toStdString();
    for (const hl::SerialPortInfo& port : present_) {
        if (port.path == path || port.device == path) {
            adapterLabel_->setText(hl::SerialPortLabel(port));
            return;
        }
    }
    const bool absent = device.startsWith(QLatin1Char('/')) && !QFileInfo::exists(device.trimmed());
    adapterLabel_->setText(absent ? QStringLiteral("(nicht vorhanden)") : QString());
}

void PortDialog::deviceEdited(const QString& text)
{
    if (shownPort_ >= 0)
        ports_.devices[static_cast<std::size_t>(shownPort_)] = text.toStdString();
}

bool PortDialog::exchange(bool save)
{
    if (!docview::ExchangeInt(numberEdit_, &comNumber_, save))
        return false;
    if (save && !docview::CheckRange(numberEdit_, comNumber_, 1, 4))
        return false;
    if (save && deviceEdit_->text().trimmed().isEmpty())
        return docview::Fail(deviceEdit_, QStringLiteral("Geben Sie bitte das Gerät der Schnittstelle ein."));
    // A device is a path or tcp://HOST:PORT, rfc2217://HOST:PORT; a malformed network
    // device is refused here rather than at the next transfer.
    std::string why;
    if (save && deviceEdit_->isEnabled() && !hl::DeviceAddress::Parse(deviceEdit_->text().toStdString(), &why))
        return docview::Fail(deviceEdit_, QString::fromStdString(why));
    return true;
}

void PortDialog::accept()
{
    if (exchange(true))
        QDialog::accept();
}

} // namespace transferui
