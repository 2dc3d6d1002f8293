/*
 * Holds the readout program's two switch names and their help texts. Table builds its entries from
 * Summary and LastMonth, so each name is spelled out in one place only.
 */
#include "readout/core/ReadoutSwitches.h"

namespace hlminid::ReadoutSwitches {

QString Summary() { return QStringLiteral("--summary"); }

QString LastMonth() { return QStringLiteral("--last-month"); }

std::vector<docview::CommandLineSwitch> Table()
{
    return {{Summary(), QStringLiteral("mit /p, /pt oder --print-pdf: druckt nach der Liste die\n"
                                       "Auswertung je Tag; sonst öffnet es das Fenster\n"
                                       "Auswertung neben der Liste")},
            {LastMonth(), QStringLiteral("mit einem Archivordner statt einer Datei: das\n"
                                         "Archivfenster zeigt den letzten vollen Monat je Woche")}};
}

} // namespace hlminid::ReadoutSwitches
