#pragma once
// hlctl's commands of the setup program hlmini: the serial ports of this PC, the terminal's
// firmware version, its setup read into and written from a ".hlm" file, its clock, the
// deletion of its records, and a ".hlm" file's report.
#include "tools/Command.h"

#include <vector>

namespace hlctl::SetupCommands {

// The group's rows, in the order of the usage.
std::vector<Command> Rows();

} // namespace hlctl::SetupCommands
