#pragma once
// The serial devices that exist on this PC, so that nobody has to type /dev/ttyUSB0 by
// hand, and who may open them.
#include <QString>

#include <string>
#include <vector>

namespace hl {

struct SerialPortInfo {
    std::string path;        // the name to choose: stable /dev/serial/by-id/... where there is one
    std::string device;      // the kernel's device it leads to (/dev/ttyUSB0); equals path otherwise
    std::string description; // the adapter's maker and product from the USB descriptor; may be empty
    bool accessible = true;  // this user may open it for reading and writing
};

// The serial devices present now: first those with a stable name under /dev/serial/by-id
// (in name order; they survive replugging and a changed order of adapters), then every
// other tty with hardware behind it (USB, ACM, on-board ports the kernel detected) in
// natural order (ttyS2 before ttyS10). A tty is listed once, under its stable name when it
// has one. `root` is prefixed to /dev and /sys (a test's fake tree); the paths returned
// do not carry it. Never fails: what cannot be read is left out.
std::vector<SerialPortInfo> ListSerialPorts(const std::string& root = {});

// A line for a person choosing a port: "FTDI FT232R USB UART (ttyUSB0)", or the kernel
// name alone; with a note when this user may not open it.
QString SerialPortLabel(const SerialPortInfo& port);

// The group whose members may open `path` (the device's group, following links); "dialout",
// Debian's group for serial ports, when that cannot be told or the device belongs to root.
std::string SerialPortGroup(const std::string& path);

} // namespace hl
