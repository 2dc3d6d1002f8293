#pragma once
// The box both programs show when the port's device does not exist: the failure and, below
// it, the reason.
#include <QString>

namespace hltest {

inline const QString kMissingPortBox = QStringLiteral(
    "Schnittstelle kann nicht geöffnet werden\n\nDas Gerät gibt es nicht, oder es lässt sich nicht öffnen.");

} // namespace hltest
