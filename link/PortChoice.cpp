/*
 * Holds one program's chosen port and device table, loaded from its settings group, with an
 * optional device for this run only. store saves a confirmed choice but puts back the stored
 * device in the overridden slot while that slot still holds the run's device.
 */
#include "link/PortChoice.h"

namespace hl {

QString PortChoice::Organisation() { return QStringLiteral("Horalux Dere"); }
QString PortChoice::SetupGroup() { return QStringLiteral("HLmini"); }
QString PortChoice::ReadoutGroup() { return QStringLiteral("HLminiD"); }

PortChoice::PortChoice(const QString& group) : group_(group)
{
    const PortSettings settings = PortSettings::Load(group);
    comPort_ = PortTable::clamp(settings.comPort);
    ports_ = settings.ports;
    storedPorts_ = settings.ports;
}

void PortChoice::overrideDevice(const std::string& device)
{
    // The slot is fixed here; a later selectPort does not move the override.
    overriddenPort_ = comPort_;
    overrideDevice_ = device;
    ports_.devices[static_cast<std::size_t>(comPort_)] = device;
}

void PortChoice::selectPort(int index) { comPort_ = PortTable::clamp(index); }

void PortChoice::store(int comPort, const PortTable& ports)
{
    comPort_ = PortTable::clamp(comPort);
    ports_ = ports;
    PortSettings stored{comPort, ports};
    if (overriddenPort_ >= 0) {
        std::string& device = stored.ports.devices[static_cast<std::size_t>(overriddenPort_)];
        // Only an unchanged override is undone; a device the dialog changed there is stored.
        if (device == overrideDevice_)
            device = storedPorts_.devices[static_cast<std::size_t>(overriddenPort_)];
    }
    stored.save(group_);
    // Later stores restore from what was saved last.
    storedPorts_ = stored.ports;
}

} // namespace hl
