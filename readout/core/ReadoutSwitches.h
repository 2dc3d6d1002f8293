#pragma once
// The readout program's own switches on its command line: one table for its start, its usage
// and its manual page. It lives below the windows because the manual page's generator reads
// it too, and that links no GUI library.
#include "docview/CommandLineSwitch.h"

#include <QString>

#include <vector>

namespace hlminid::ReadoutSwitches {

// "--summary": with /p, /pt or --print-pdf the "Auswertung" per day is printed after the
// listing; otherwise its window opens beside the listing at the start.
QString Summary();

// "--last-month": with an archive's folder given instead of a file, the archive window shows
// the last complete month per week (what a clerk looks at at the month's end).
QString LastMonth();

// Every switch with its help, in the order of the usage.
std::vector<docview::CommandLineSwitch> Table();

} // namespace hlminid::ReadoutSwitches
