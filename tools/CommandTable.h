#pragma once
// hlctl's command table: the rows of every group of commands, in the order of the usage, and
// the tool's own options before the command.
#include "tools/Command.h"

#include <QString>

#include <vector>

namespace hlctl::CommandTable {

// An option of the tool's own, as the usage shows it: its words and its help.
struct ToolOption {
    QString words; // "--device PFAD"
    QString help;  // its lines, each after the first continued in the help's column
};

// Every command, in the order of the usage.
const std::vector<Command>& Commands();
// The command called `name`; null for a name that is no command.
const Command* Find(const QString& name);

// The options before the command, in the order of the usage.
const std::vector<ToolOption>& ToolOptions();

} // namespace hlctl::CommandTable
