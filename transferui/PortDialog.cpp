#include "transferui/PortDialog.h"

#include "docview/DataExchange.h"
#include "docview/DialogUnits.h"
#include "link/DeviceAddress.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace transferui {

PortDialog::PortDialog(int comNumber, const hl::PortTable& ports, QWidget* parent)
    : PortDialog(comNumber, ports, Layout(), parent)
{
}

PortDialog::PortDialog(int comNumber, const hl::PortTable& ports, const Layout& layout, QWidget* parent)
    : docview::Dialog(parent),
      comNumber_(comNumber), ports_(ports)
{
    setWindowTitle(QStringLiteral("Schnittstelle"));

    // Created in tab order.
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    auto* label = new QLabel(layout.label, this);
    numberEdit_ = new QLineEdit(this);
    numberEdit_->setObjectName(QStringLiteral("number"));
    auto* hint = new QLabel(QStringLiteral("1...4"), this);
    auto* deviceLabel = new QLabel(QStringLiteral("Gerät:"), this);
    deviceEdit_ = new QLineEdit(this);
    deviceEdit_->setObjectName(QStringLiteral("device"));

    connect(ok, &QPushButton::clicked, this, &PortDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &PortDialog::reject);
    connect(numberEdit_, &QLineEdit::textChanged, this, &PortDialog::numberChanged);
    connect(deviceEdit_, &QLineEdit::textEdited, this, &PortDialog::deviceEdited);

    const docview::DialogUnits du(font());
    setFixedSize(du.x(172), du.y(66));
    du.place(ok, layout.buttonsX, 5, 50, 14);
    du.place(cancel, layout.buttonsX, 25, 50, 14);
    du.place(label, layout.labelAt.x(), layout.labelAt.y());
    du.place(numberEdit_, layout.numberAt.x(), layout.numberAt.y(), layout.numberWidth, 14);
    du.place(hint, layout.hintAt.x(), layout.hintAt.y());
    du.place(deviceLabel, 10, 47);
    du.place(deviceEdit_, 40, 45, 120, 14);

    exchange(false);
}

void PortDialog::numberChanged(const QString& text)
{
    // The device field follows the number while it names one of the four ports.
    const std::optional<int> number = docview::ParseInt(text);
    if (number && *number >= 1 && *number <= 4) {
        shownPort_ = *number - 1;
        deviceEdit_->setText(QString::fromStdString(ports_.devices[static_cast<std::size_t>(shownPort_)]));
        deviceEdit_->setEnabled(true);
    } else {
        shownPort_ = -1;
        deviceEdit_->clear();
        deviceEdit_->setEnabled(false);
    }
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
