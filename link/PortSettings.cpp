/*
 * Reads and writes one program's port choice through QSettings under the organisation, in group
 * "Einstellungen". Load maps "Com Num" 1..4 to 0..3, and an empty or missing device key keeps
 * PortTable's default path.
 */
#include "link/PortSettings.h"

#include "link/PortChoice.h"

#include <QSettings>

namespace hl {

namespace {
constexpr auto kGroup = "Einstellungen";
// Index 0..3 becomes "Device1".."Device4".
QString deviceKey(int index) { return QStringLiteral("Device%1").arg(index + 1); }
} // namespace

PortSettings PortSettings::Load(const QString& application)
{
    QSettings settings(PortChoice::Organisation(), application);
    settings.beginGroup(kGroup);
    PortSettings result;
    // The default 100 lies outside 1..4, so a missing key selects index 0.
    const int number = settings.value("Com Num", 100).toInt();
    result.comPort = (number >= 1 && number <= 4) ? number - 1 : 0;
    for (int i = 0; i < 4; ++i) {
        const QString device = settings.value(deviceKey(i)).toString();
        if (!device.isEmpty())
            result.ports.devices[static_cast<std::size_t>(i)] = device.toStdString();
    }
    return result;
}

void PortSettings::save(const QString& application) const
{
    QSettings settings(PortChoice::Organisation(), application);
    settings.beginGroup(kGroup);
    // Clamped again, so an out-of-range comPort is written as 1.
    settings.setValue("Com Num", PortTable::clamp(comPort) + 1);
    for (int i = 0; i < 4; ++i)
        settings.setValue(deviceKey(i), QString::fromStdString(ports.devices[static_cast<std::size_t>(i)]));
}

} // namespace hl
