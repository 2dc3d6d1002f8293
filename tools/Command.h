#pragma once
// A row of hlctl's command table: a command, its texts, how it runs and in which application
// (a core one, or a GUI one for a run that draws). Each group of commands (SetupCommands,
// ReadoutCommands, CollectCommand, ArchiveCommands, SummaryCommand) owns its rows;
// CommandTable assembles them in the order of the usage.
#include "tools/Invocation.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace hlctl {

// A flag of one command; one that names a program makes the command stand for it. One with
// a value name takes a value ("--archive ORDNER").
struct Flag {
    QString name;
    QString help;
    const Program* program = nullptr;
    QString valueName = QString(); // the value it takes, as the usage shows it; empty for a switch
};

struct Command {
    QString name;
    QString arguments = QString(); // as the usage shows them, after the name
    QString summary;               // the usage's lines for it (continued lines start with blanks)
    QString manual;                // its paragraph in the manual page: plain text, one paragraph
    const Program* program = nullptr; // null: no terminal needed
    int minArgs = 0, maxArgs = 0;  // how many arguments it takes besides its flags
    QString argumentsError;        // why other counts are refused
    std::vector<Flag> flags = {};
    // Whether a run with these arguments (without its flags) draws with Qt Gui, as archive
    // timesheet draws a PDF, and so needs a GUI application; every other run, and every run
    // of a command without it, needs a core one.
    std::function<bool(const QStringList& args)> draws = nullptr;
    std::function<int(Invocation&)> run;

    bool needsGui(const QStringList& args) const { return draws && draws(args); }
};

} // namespace hlctl
