// The port dialog's device field: the devices present to pick from, what each is, and the
// choice kept for the port whose number is shown.
#include "transferui/PortDialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using transferui::PortDialog;

const std::vector<hl::SerialPortInfo> kPresent{
    {"/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0", "/dev/ttyUSB0", "FTDI FT232R USB UART", true},
    {"/dev/ttyS0", "/dev/ttyS0", "", true},
};

hl::PortTable Ports()
{
    hl::PortTable ports;
    // Port 1 holds the first device of the list, as the field shows it from the start.
    ports.devices = {kPresent[0].path, "/dev/ttyUSB0", "/dev/no-such-tty-hl", "tcp://terminal.example:4001"};
    return ports;
}

struct Dialog {
    PortDialog dialog{1, Ports(), PortDialog::Layout(), kPresent};
    QComboBox* choice = dialog.findChild<QComboBox*>(QStringLiteral("deviceChoice"));
    QLineEdit* number = dialog.findChild<QLineEdit*>(QStringLiteral("number"));
    QLineEdit* device = dialog.findChild<QLineEdit*>(QStringLiteral("device"));
    QLabel* adapter = dialog.findChild<QLabel*>(QStringLiteral("adapter"));
};

TEST(PortDialogTest, OffersThePresentDevicesAndSaysWhatTheFieldsDeviceIs)
{
    Dialog d;
    ASSERT_EQ(d.choice->count(), 2);
    EXPECT_EQ(d.choice->itemText(0), "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");
    EXPECT_EQ(d.choice->itemData(0, Qt::ToolTipRole).toString(), "FTDI FT232R USB UART (ttyUSB0)");
    EXPECT_EQ(d.choice->itemText(1), "/dev/ttyS0");

    // The port's stored device stays in the field as it is; the adapter is found under
    // its kernel name too.
    const std::pair<QString, QString> shown[] = {
        {"1", "FTDI FT232R USB UART (ttyUSB0)"},
        {"2", "FTDI FT232R USB UART (ttyUSB0)"},
        {"3", "(nicht vorhanden)"},
        {"4", ""},
    };
    for (const auto& [number, adapter] : shown) {
        d.number->setText(number);
        EXPECT_EQ(d.device->text(), QString::fromStdString(Ports().devices[number.toUInt() - 1]));
        EXPECT_EQ(d.adapter->text(), adapter) << number.toStdString();
    }
}

TEST(PortDialogTest, PickingADeviceSetsItForTheShownPortOnly)
{
    Dialog d;
    d.number->setText("3");
    d.choice->setCurrentIndex(1);
    emit d.choice->textActivated(d.choice->itemText(1)); // as a pick from the list does
    EXPECT_EQ(d.adapter->text(), "ttyS0");
    d.dialog.findChild<QPushButton*>(QStringLiteral("ok"))->click();

    EXPECT_EQ(d.dialog.result(), QDialog::Accepted);
    EXPECT_EQ(d.dialog.comNumber(), 3);
    hl::PortTable expected = Ports();
    expected.devices[2] = "/dev/ttyS0";
    EXPECT_EQ(d.dialog.ports().devices, expected.devices);
}

} // namespace
