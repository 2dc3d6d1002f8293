#pragma once
// What the program was asked to do on its command line:
//   (nothing)                  a new document
//   FILE                       open FILE
//   /p FILE                    print FILE on the default printer and end
//   /pt FILE PRINTER           print FILE on PRINTER and end
//   --print-pdf OUT.pdf FILE   draw FILE's pages into OUT.pdf and end
//   --device PATH              (with any of the above) the chosen port's device for this run
//   -h, --help                 print the usage and end
#include <QString>
#include <QStringList>

namespace docview {

struct CommandLineInfo {
    enum class Action { New, Open, Print, PrintTo, PrintPdf, Help };

    Action action = Action::New;
    QString file;
    QString printer;   // PrintTo
    QString pdfOut;    // PrintPdf
    QString device;    // empty: the port's device from the settings

    // The arguments without the program's own name. Returns false and sets `error` (a
    // German text for the user) when they make no sense.
    static bool Parse(const QStringList& arguments, CommandLineInfo* info, QString* error);

    // Whether the program ends after carrying out the command line.
    bool endsAfterStart() const
    {
        return action == Action::Print || action == Action::PrintTo || action == Action::PrintPdf ||
               action == Action::Help;
    }

    // The German usage text, `program` being the name the program was started by.
    static QString Usage(const QString& program);
};

} // namespace docview
