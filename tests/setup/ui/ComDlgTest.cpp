// The port dialog: the number 1..4 with the framework's refusals, and the device behind it.
#include "MessageRecorder.h"
#include "docview/MessageBox.h"
#include "setup/ui/CComDlg.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <vector>

namespace {

using hlmini::CComDlg;

// Port numbers 1 to 4 map to indices 0 to 3, so number 3 shows "/tmp/hlsim" and number 2 shows
// "/dev/ttyUSB0".
hl::PortTable Ports()
{
    hl::PortTable ports;
    ports.devices = {"/dev/ttyS0", "/dev/ttyUSB0", "/tmp/hlsim", "/dev/ttyS3"};
    return ports;
}

class ComDlgTest : public ::testing::Test {
protected:
    // These helpers find children by object name, so a renamed widget makes them return null.
    static QLineEdit* number(QDialog& dialog) { return dialog.findChild<QLineEdit*>(QStringLiteral("number")); }
    static QLineEdit* device(QDialog& dialog) { return dialog.findChild<QLineEdit*>(QStringLiteral("device")); }
    // The field that takes the focus for the device: its drop-down list with the editor.
    static QComboBox* deviceChoice(QDialog& dialog) { return dialog.findChild<QComboBox*>(QStringLiteral("deviceChoice")); }
    // Clicking OK runs the dialog's checks. The dialog closes as accepted only if every check
    // passes.
    static void pressOk(QDialog& dialog) { dialog.findChild<QPushButton*>(QStringLiteral("ok"))->click(); }

    // Collects the texts of the message boxes raised while the test runs.
    MessageRecorder messages_;
};

struct NumberCase {
    const char* name;
    QString text;
    QString message; // empty: accepted
};

class ComDlgNumberTest : public ComDlgTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(ComDlgNumberTest, AcceptsOnlyOneToFour)
{
    const NumberCase& c = GetParam();
    CComDlg dialog(1, Ports());
    dialog.show();
    number(dialog)->setText(c.text);
    pressOk(dialog);

    // An accepted number raises no message, and comNumber parses the trimmed text, so " 3 " gives
    // 3. A refused number raises exactly one message, keeps the dialog open and puts the focus
    // back on the number field.
    if (c.message.isEmpty()) {
        EXPECT_TRUE(messages_.texts.empty());
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.comNumber(), c.text.trimmed().toInt());
    } else {
        EXPECT_EQ(messages_.texts, std::vector<QString>{c.message});
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.focusWidget(), number(dialog));
    }
}

const QString kRange = QStringLiteral("Geben Sie bitte eine ganze Zahl zwischen 1 und 4 ein.");
const QString kNoInteger = QStringLiteral("Geben Sie bitte eine ganze Zahl ein.");

// The values test each bound from both sides: 0 and 5 are refused, 1 and 4 accepted. "-1" counts
// as a whole number out of range, while an empty field and "COM3" get the no-integer text. Each
// case's name becomes the test's name.
INSTANTIATE_TEST_SUITE_P(Numbers, ComDlgNumberTest,
                         ::testing::Values(NumberCase{"Zero", "0", kRange}, NumberCase{"Five", "5", kRange},
                                           NumberCase{"Negative", "-1", kRange},
                                           NumberCase{"Empty", "", kNoInteger},
                                           NumberCase{"Name", "COM3", kNoInteger},
                                           NumberCase{"One", "1", {}}, NumberCase{"Three", " 3 ", {}},
                                           NumberCase{"Four", "4", {}}),
                         [](const ::testing::TestParamInfo<NumberCase>& info) { return std::string(info.param.name); });

TEST_F(ComDlgTest, DeviceFieldFollowsTheNumberAndKeepsEdits)
{
    CComDlg dialog(3, Ports());
    EXPECT_EQ(number(dialog)->text(), "3");
    EXPECT_EQ(device(dialog)->text(), "/tmp/hlsim");

    // Changing the number swaps the device shown. An edit stays with its number: 2 is edited, 7
    // disables the field, and going back to 2 shows the edit again.
    number(dialog)->setText("2");
    EXPECT_EQ(device(dialog)->text(), "/dev/ttyUSB0");
    device(dialog)->setText("");
    device(dialog)->insert("/dev/ttyACM0"); // as typed by the user

    number(dialog)->setText("7"); // names no port: nothing to show or edit
    EXPECT_FALSE(device(dialog)->isEnabled());
    number(dialog)->setText("2");
    EXPECT_TRUE(device(dialog)->isEnabled());
    EXPECT_EQ(device(dialog)->text(), "/dev/ttyACM0");

    pressOk(dialog);
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.comNumber(), 2);
    // Only the edited slot, index 1 for number 2, differs from the table the dialog was given.
    hl::PortTable expected = Ports();
    expected.devices[1] = "/dev/ttyACM0";
    EXPECT_EQ(dialog.ports().devices, expected.devices);
}

TEST_F(ComDlgTest, RefusesAnEmptyDevice)
{
    CComDlg dialog(1, Ports());
    dialog.show();
    device(dialog)->clear();
    // A device of only spaces counts as empty. The refusal focuses the drop-down that holds the
    // device editor, not the line edit itself.
    device(dialog)->insert("  ");
    pressOk(dialog);

    ASSERT_EQ(messages_.texts.size(), 1u);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.focusWidget(), deviceChoice(dialog));
}

TEST_F(ComDlgTest, NetworkDevicesAreTakenAndMalformedOnesRefusedWithWhy)
{
    struct Case {
        QString device;
        QString why; // a part of the message; empty: accepted
    };
    // Devices with a tcp or rfc2217 scheme and a port in 1..65535 are taken. Otherwise the refusal
    // text names the reason, for example a missing port or 99999 being above 65535.
    const Case cases[] = {
        {"tcp://pi-lager:7000", {}},
        {"rfc2217://[::1]:4001", {}},
        {"tcp://pi-lager", "fehlt der Port"},
        {"rfc2217://pi-lager:99999", "1 bis 65535"},
        {"telnet://pi-lager:23", "Unbekannte Geräteart"},
    };
    for (const Case& c : cases) {
        // Each case clears the messages and builds a new dialog on number 2, so an accepted device
        // is stored verbatim at index 1.
        messages_.texts.clear();
        CComDlg dialog(2, Ports());
        dialog.show();
        device(dialog)->clear();
        device(dialog)->insert(c.device);
        pressOk(dialog);
        if (c.why.isEmpty()) {
            EXPECT_TRUE(messages_.texts.empty()) << c.device.toStdString();
            ASSERT_EQ(dialog.result(), QDialog::Accepted) << c.device.toStdString();
            EXPECT_EQ(dialog.ports().devices[1], c.device.toStdString());
        } else {
            ASSERT_EQ(messages_.texts.size(), 1u) << c.device.toStdString();
            EXPECT_TRUE(messages_.texts[0].contains(c.why)) << messages_.texts[0].toStdString();
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_EQ(dialog.focusWidget(), deviceChoice(dialog));
        }
    }
}

} // namespace
