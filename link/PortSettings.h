#pragma once
// The persistent port choice of one program: QSettings(PortChoice::Organisation(),
// application), group "Einstellungen": "Com Num" (1..4) and the device behind each number
// ("Device1".."Device4").
#include "link/PortTable.h"

#include <QString>

namespace hl {

struct PortSettings {
    int comPort = 0; // 0-based
    PortTable ports;

    // "Com Num" outside 1..4 or missing selects index 0; nothing is written back.
    static PortSettings Load(const QString& application);
    // Writes "Com Num" = comPort + 1 and the four devices.
    void save(const QString& application) const;
};

} // namespace hl
