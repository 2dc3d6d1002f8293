#include "readout/core/ReadoutSwitches.h"

namespace hlminid::ReadoutSwitches {

QString Summary() { return QStringLiteral("--summary"); }

std::vector<docview::CommandLineSwitch> Table()
{
    return {{Summary(), QStringLiteral("mit /p, /pt oder --print-pdf: druckt nach der Liste die\n"
                                       "Auswertung je Tag; sonst öffnet es das Fenster\n"
                                       "Auswertung neben der Liste")}};
}

} // namespace hlminid::ReadoutSwitches
