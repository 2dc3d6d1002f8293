#pragma once
// The German menu texts and prompts of the standard commands, and the standard accelerator
// table, shared by both programs. A program adds its own commands to these.
#include "docview/Accelerator.h"
#include "docview/Command.h"
#include "docview/MenuDefinition.h"

#include <vector>

namespace docview {

std::vector<Command> StandardCommands();

// The About command with its menu text "Inf&o über `program`...".
Command AboutCommand(const QString& program);

// Strg+N, Strg+O, Strg+S, Strg+P, undo, the clipboard keys and F6 / Umschalt+F6.
std::vector<Accelerator> StandardAccelerators();

// The menus that both programs have alike: "&Datei" while no document window is open and
// while one is, "&Ansicht", "&Fenster", and "&?" with the About command.
MenuDefinition StandardFileMenu(bool withDocument);
MenuDefinition StandardViewMenu();
MenuDefinition StandardWindowMenu();
MenuDefinition StandardHelpMenu();

} // namespace docview
