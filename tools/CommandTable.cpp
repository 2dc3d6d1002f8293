#include "tools/CommandTable.h"

#include "tools/ArchiveCommands.h"
#include "tools/CollectCommand.h"
#include "tools/ReadoutCommands.h"
#include "tools/SetupCommands.h"
#include "tools/SummaryCommand.h"

namespace hlctl::CommandTable {

const std::vector<Command>& Commands()
{
    static const std::vector<Command> commands = [] {
        std::vector<Command> all;
        for (std::vector<Command> group : {SetupCommands::Rows(), ReadoutCommands::Rows(), CollectCommand::Rows(),
                                           ArchiveCommands::Rows(), SummaryCommand::Rows()})
            all.insert(all.end(), std::make_move_iterator(group.begin()), std::make_move_iterator(group.end()));
        return all;
    }();
    return commands;
}

const Command* Find(const QString& name)
{
    for (const Command& command : Commands())
        if (command.name == name)
            return &command;
    return nullptr;
}

const std::vector<ToolOption>& ToolOptions()
{
    static const std::vector<ToolOption> options{
        {.words = "--device PFAD",
         .help = "serielles Gerät, z.B. /dev/ttyUSB0 oder die Pty von hlsim,\n"
                 "oder ein Terminal hinter einem Seriell-Server im Netz:\n"
                 "tcp://RECHNER:PORT (roher TCP-Server, Leitung schon auf\n"
                 "9600 8N1 eingestellt, z.B. ser2net \"raw\") oder\n"
                 "rfc2217://RECHNER:PORT (Telnet mit COM-Port-Steuerung: die\n"
                 "Programme stellen 9600 8N1, DTR und RTS selbst ein);\n"
                 "IPv6-Adressen in Klammern: tcp://[::1]:7000"},
        {.words = "--port N",
         .help = "Schnittstelle N (1..4) aus den Einstellungen des Programms,\n"
                 "für das der Befehl steht (HLmini; HLminiD für read-data,\n"
                 "collect und delete-data --readout); ohne beide Optionen:\n"
                 "die dort eingestellte Schnittstelle"},
        {.words = "--help", .help = "diese Hilfe"},
    };
    return options;
}

} // namespace hlctl::CommandTable
