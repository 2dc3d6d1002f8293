#pragma once
// The port a program's transactions go to, as the setup program, the readout program and
// hlctl choose it: the program's settings group below the organisation "Horalux Dere"
// (PortSettings: "Com Num" and the device table), and for one run a device given on the
// command line (--device) or another port number (hlctl --port), neither of them stored.
#include "link/PortSettings.h"

#include <QString>

#include <string>

namespace hl {

class PortChoice {
public:
    // The organisation below which both programs keep their settings.
    static QString Organisation();
    // The settings groups of the two programs, which keep their port choices apart.
    static QString SetupGroup();   // "HLmini"
    static QString ReadoutGroup(); // "HLminiD"

    // The choice stored in `group`'s settings.
    explicit PortChoice(const QString& group);

    // This run's device for the chosen port in place of the stored one. An empty name is the
    // caller's to refuse: here it would name no device at all.
    void overrideDevice(const std::string& device);
    // This run uses port `index` (0-based, clamped) of the device table.
    void selectPort(int index);

    // The chosen port (0-based), the device table with this run's device, and the device
    // that a transaction opens.
    int comPort() const { return comPort_; }
    const PortTable& ports() const { return ports_; }
    std::string device() const { return ports_.device(comPort_); }

    // A choice confirmed in the port dialog: used from now on and stored in the settings.
    // The device given for this run is not written; the stored device of that port stays.
    void store(int comPort, const PortTable& ports);

private:
    QString group_;
    int comPort_ = 0;
    PortTable ports_;       // as used, with this run's device
    PortTable storedPorts_; // as stored
    int overriddenPort_ = -1;
    std::string overrideDevice_;
};

} // namespace hl
