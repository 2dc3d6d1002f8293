#pragma once
// The hlctl program: its commands (HlctlCommand) with what only the program adds, the
// application object each command needs and the timesheet of a month. A command that prints
// text runs in a core application; one that draws with Qt Gui (archive timesheet into a PDF)
// in a GUI application, on the "offscreen" platform when QT_QPA_PLATFORM names none, so that
// it needs no display. The choice is the parsed command's, made before it runs.
#include "timesheet/MonthTimesheet.h"

namespace hlctl::HlctlProgram {

// Hands timesheet::MonthTimesheet::Write to archive timesheet, its sheets written by `writer`
// (tests put their own).
void HandInTimesheet(timesheet::MonthTimesheet::Writer writer = timesheet::MonthTimesheet::WriteSheets);

// main(): exit status as HlctlCommand::Main.
int Main(int argc, char** argv);

} // namespace hlctl::HlctlProgram
