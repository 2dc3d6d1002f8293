#pragma once
// The hlctl program: its commands (HlctlCommand) with what only the program adds, the
// application object each command needs and, from its sheet module (SheetModule), what it
// draws or writes as a workbook. A command that prints text runs in a core application and
// never loads the module, nor Qt Gui or the workbook library with it; one that draws with Qt
// Gui (archive timesheet into a PDF) runs in a GUI application that the module makes, on the
// "offscreen" platform when QT_QPA_PLATFORM names none, so that it needs no display. The
// choice is the parsed command's, made before it runs.

namespace hlctl::HlctlProgram {

// main(): exit status as HlctlCommand::Main.
int Main(int argc, char** argv);

} // namespace hlctl::HlctlProgram
