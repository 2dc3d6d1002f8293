#pragma once
// The German menu texts and prompts of the standard commands, and the standard accelerator
// table, shared by both programs. A program adds its own commands to these.
#include "docview/Accelerator.h"
#include "docview/Command.h"

#include <vector>

namespace docview {

std::vector<Command> StandardCommands();

// Strg+N, Strg+O, Strg+S, Strg+P, undo, the clipboard keys and F6 / Umschalt+F6.
std::vector<Accelerator> StandardAccelerators();

} // namespace docview
