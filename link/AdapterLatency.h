#pragma once
// USB-serial adapters hold received bytes until their latency timer runs out (16 ms by
// default on many) before they pass them to the PC. The protocol waits for the echo of
// every command byte, so such a timer makes a transaction several times slower. This asks
// the driver for low latency and, where that does not take, sets the adapter's latency
// timer in sysfs to 1 ms, and says which of the two worked.
#include "link/PosixSerialLine.h"

#include <string>

namespace hl {

class AdapterLatency {
public:
    enum class Outcome {
        LowLatency,   // bytes are passed on at once: the driver took the low-latency request,
                      // or the latency timer is at 1 ms (or 0) already
        TimerLowered, // the request did not take; the latency timer was set to 1 ms in sysfs
        TimerKept,    // the adapter's latency timer stays above 1 ms: it could not be written
        NoTimer,      // the request did not take and there is no latency timer to set
                      // (a built-in port, a pseudo-terminal): nothing to lower
    };
    struct Result {
        Outcome outcome = Outcome::NoTimer;
        int timerMs = -1; // the latency timer afterwards, -1 where there is none
    };

    // For the port open as `fd`. `sysRoot` is where sysfs is mounted (tests use a copy).
    static Result Lower(int fd, const SerialSysCalls& sys, const std::string& sysRoot = "/sys");

    // The sysfs file of the latency timer of the device open as `fd` (it need not exist).
    static std::string TimerPath(int fd, const std::string& sysRoot);
};

} // namespace hl
