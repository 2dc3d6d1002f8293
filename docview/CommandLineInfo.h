#pragma once
// What the program was asked to do on its command line:
//   (nothing)                  a new document
//   FILE                       open FILE
//   /p FILE                    print FILE on the default printer and end
//   /pt FILE PRINTER           print FILE on PRINTER and end
//   --print-pdf OUT.pdf FILE   draw FILE's pages into OUT.pdf and end
//   --device PATH              (with any of the above) the chosen port's device for this run
//   a program's own switches   (with any of the above) as that program defines them
//   -h, --help                 print the usage and end
#include "docview/CommandLineSwitch.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace docview {

struct CommandLineInfo {
    enum class Action { New, Open, Print, PrintTo, PrintPdf, Help };

    Action action = Action::New;
    QString file;
    QString printer;   // PrintTo
    QString pdfOut;    // PrintPdf
    QString device;    // empty: the port's device from the settings
    QStringList switches; // the program's own switches given, each once

    bool hasSwitch(const QString& name) const { return switches.contains(name); }

    // The arguments without the program's own name. Returns false and sets `error` (a
    // German text for the user) when they make no sense. `programSwitches` are the switches
    // the program takes besides the common ones; any other word starting with "-" is refused.
    static bool Parse(const QStringList& arguments, CommandLineInfo* info, QString* error,
                      const std::vector<CommandLineSwitch>& programSwitches = {});

    // Whether the program ends after carrying out the command line.
    bool endsAfterStart() const
    {
        return action == Action::Print || action == Action::PrintTo || action == Action::PrintPdf ||
               action == Action::Help;
    }

    // The German usage text, `program` being the name the program was started by.
    // The program's own switches are listed after the common options.
    static QString Usage(const QString& program, const std::vector<CommandLineSwitch>& programSwitches = {});
    // The options the usage explains, in its order: the common ones with the program's
    // own switches before -h, --help.
    static std::vector<CommandLineSwitch> UsageEntries(const std::vector<CommandLineSwitch>& programSwitches = {});
};

} // namespace docview
