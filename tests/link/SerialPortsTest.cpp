// The serial devices offered to the user, listed from a fake /dev and /sys laid out as the
// kernel lays them out (relative links, USB descriptors two levels above the tty).
#include "link/SerialPorts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using hl::SerialPortInfo;
namespace fs = std::filesystem;

class SerialPortsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        // Every helper below prefixes this with a slash, so the paths passed to them are relative
        // to the temporary root.
        root_ = dir_.path().toStdString();
    }

    // The parent directories are created first, so any depth may be written in one call. A failed
    // ASSERT only returns from this helper, and gtest still marks the test as failed.
    void file(const std::string& path, const std::string& text = {})
    {
        fs::create_directories(fs::path(root_ + "/" + path).parent_path());
        QFile f(QString::fromStdString(root_ + "/" + path));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(text.data(), static_cast<qint64>(text.size())), static_cast<qint64>(text.size()));
    }
    // The target is stored as given, so relative targets resolve from the link's own directory,
    // and a missing target leaves a dangling link.
    void link(const std::string& path, const std::string& target)
    {
        fs::create_directories(fs::path(root_ + "/" + path).parent_path());
        fs::create_directory_symlink(target, root_ + "/" + path);
    }
    // A USB device with its descriptor strings, and a tty below one of its interfaces.
    // `portDir`: usb-serial puts a port directory between the interface and the tty.
    void usbTty(const std::string& name, const std::string& usb, const std::string& maker, const std::string& product,
                bool portDir)
    {
        const std::string device = "sys/devices/usb1/" + usb;
        file(device + "/idVendor", "0403\n");
        if (!maker.empty())
            file(device + "/manufacturer", maker + "\n");
        file(device + "/product", product + "\n");
        // Given "ttyUSB0", "1-1" and a port directory, this is
        // sys/devices/usb1/1-1/1-1:1.0/ttyUSB0; without one, it ends at the interface 1-1:1.0.
        const std::string parent = device + "/" + usb + ":1.0" + (portDir ? "/" + name : "");
        fs::create_directories(root_ + "/" + parent + "/tty/" + name);
        // Both targets resolve to `parent`. From parent/tty/ttyUSB0, "../../../ttyUSB0" climbs to
        // 1-1:1.0 and comes back down into ttyUSB0.
        link(parent + "/tty/" + name + "/device", portDir ? "../../../" + name : "../..");
        // "../../" climbs from sys/class/tty to sys, and substr(4) drops the "sys/" that `parent`
        // begins with.
        link("sys/class/tty/" + name, "../../" + parent.substr(4) + "/tty/" + name);
        // An empty regular file is enough to stand in the /dev tree for this listing.
        file("dev/" + name);
    }
    // An on-board port: `type` 0 is a legacy port the kernel found no UART behind.
    void boardTty(const std::string& name, const char* type)
    {
        const std::string dir = "sys/devices/platform/serial8250/tty/" + name;
        fs::create_directories(root_ + "/" + dir);
        link(dir + "/device", "../..");
        // Written as the kernel does, with a trailing newline, so the lister has to trim it.
        file(dir + "/type", std::string(type) + "\n");
        link("sys/class/tty/" + name, "../../" + dir.substr(4));
        file("dev/" + name);
    }

    // QTemporaryDir removes the whole tree when the fixture is destroyed.
    QTemporaryDir dir_;
    std::string root_;
};

// Expected order: the by-id link stands in for ttyUSB0. Kernel names follow, with their numbers
// compared as numbers, so ttyS2 comes before ttyS10. Dropped are ttyS1 (type 0), tty1 (no device)
// and the dangling link. The Arduino description is its product alone, because that product
// already begins with the maker.
TEST_F(SerialPortsTest, StableNamesFirstThenDevicesWithHardwareInNaturalOrder)
{
    usbTty("ttyUSB0", "1-1", "FTDI", "FT232R USB UART", true);
    usbTty("ttyUSB1", "1-3", "Prolific Technology Inc.", "USB-Serial Controller", true);
    usbTty("ttyACM0", "1-2", "Arduino SA", "Arduino SA Uno R3", false);
    link("dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0", "../../ttyUSB0");
    link("dev/serial/by-id/usb-gone-if00-port0", "../../ttyUSB9"); // dangling: left out
    for (const char* name : {"ttyS0", "ttyS2", "ttyS10"})
        boardTty(name, "4");
    boardTty("ttyS1", "0");
    fs::create_directories(root_ + "/sys/class/tty/tty1"); // a console: no device behind it
    file("dev/tty1");

    const std::vector<SerialPortInfo> ports = hl::ListSerialPorts(root_);
    struct Expected {
        const char* path;
        const char* device;
        const char* description;
    };
    const Expected expected[] = {
        {"/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0", "/dev/ttyUSB0", "FTDI FT232R USB UART"},
        {"/dev/ttyACM0", "/dev/ttyACM0", "Arduino SA Uno R3"},
        {"/dev/ttyS0", "/dev/ttyS0", ""},
        {"/dev/ttyS2", "/dev/ttyS2", ""},
        {"/dev/ttyS10", "/dev/ttyS10", ""},
        {"/dev/ttyUSB1", "/dev/ttyUSB1", "Prolific Technology Inc. USB-Serial Controller"},
    };
    // Asserted, not expected, so the loop never indexes past either array.
    ASSERT_EQ(ports.size(), std::size(expected));
    for (std::size_t i = 0; i < ports.size(); ++i) {
        EXPECT_EQ(ports[i].path, expected[i].path) << i;
        EXPECT_EQ(ports[i].device, expected[i].device) << i;
        EXPECT_EQ(ports[i].description, expected[i].description) << i;
        EXPECT_TRUE(ports[i].accessible) << i;
    }
}

// An empty root and a root that does not exist both give no ports rather than an error.
TEST_F(SerialPortsTest, NothingThereIsAnEmptyList)
{
    EXPECT_TRUE(hl::ListSerialPorts(root_).empty());
    EXPECT_TRUE(hl::ListSerialPorts(root_ + "/no-such-root").empty());
}

// The label shows the description with the kernel name in brackets, or the bare kernel name when
// there is no description. When the port is not accessible, a hint naming the dialout group is
// added.
TEST(SerialPortLabelTest, AdapterKernelNameAndAMissingPermission)
{
    const std::pair<SerialPortInfo, QString> cases[] = {
        {{"/dev/serial/by-id/usb-FTDI-if00-port0", "/dev/ttyUSB0", "FTDI FT232R USB UART", true},
         "FTDI FT232R USB UART (ttyUSB0)"},
        {{"/dev/ttyS0", "/dev/ttyS0", "", true}, "ttyS0"},
        {{"/dev/no-such-tty-hl", "/dev/no-such-tty-hl", "", false}, "no-such-tty-hl – kein Zugriff, Gruppe dialout"},
    };
    for (const auto& [port, label] : cases)
        EXPECT_EQ(hl::SerialPortLabel(port), label) << port.path;
}

} // namespace
