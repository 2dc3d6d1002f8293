#include "link/TransferTexts.h"

#include "link/TransferJob.h"

namespace hl {

QString TransferFailureText(int code)
{
    switch (code) {
    case TR_LINE_ERROR: return QStringLiteral("Schnittstellenfehler");
    case TR_PORT_ERROR: return QStringLiteral("Schnittstelle kann nicht geöffnet werden");
    case TR_CHECK_ERROR: return QStringLiteral("Fehler Checksumme");
    default: return {};
    }
}

QString SlowEchoText(std::chrono::steady_clock::duration echo)
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(echo + std::chrono::microseconds(500));
    return QStringLiteral("Langsame Schnittstelle: ein Echo braucht %1 ms statt etwa 2 ms, Übertragungen dauern "
                          "ein Vielfaches. Bei einem USB-Seriell-Adapter den Latenz-Timer auf 1 ms stellen.")
        .arg(ms.count());
}

QString SlowEchoHowTo()
{
    return QStringLiteral("Dauerhaft: die Udev-Regel 99-horalux-latency.rules der Programme installieren und den "
                          "Adapter neu einstecken. Sofort (als root): "
                          "echo 1 > /sys/bus/usb-serial/devices/ttyUSB0/latency_timer");
}

} // namespace hl
