/*
 * Implements hlctl's setup commands. Each row of Rows binds a name, usage texts, argument limits
 * and flags to one of the handlers here. A handler that talks to the terminal builds a shared
 * TransferArea and passes it with a transaction to in.run. It uses the area's contents only when
 * the final code is TR_DONE (TR_CLOCK_SET for set-clock), and ExitStatus turns that code into the
 * exit status. ports and report work without a terminal; read-setup, write-setup and report go
 * through CHLminiDoc for the ".hlm" file.
 */
#include "tools/SetupCommands.h"

#include "protocol/ClockText.h"
#include "link/DeleteData.h"
#include "link/RunOnPort.h"
#include "link/SerialPorts.h"
#include "protocol/TerminalTime.h"
#include "records/DataImage.h"
#include "readout/core/RecordState.h"
#include "setup/core/CHLminiDoc.h"
#include "setup/core/SetupReport.h"
#include "setup/core/SetupTexts.h"
#include "setup/core/SetupTransactions.h"
#include "tools/Output.h"
#include "tools/TransactionRun.h"

#include <algorithm>
#include <ctime>
#include <memory>

namespace hlctl::SetupCommands {

using namespace hl;
using TransactionRun::ExitStatus;
using TransactionRun::Interrupted;

namespace {

// Exit status 2, used here for bad arguments, for files that cannot be read or written, and for a
// refusal such as a control byte in a key name or records still in the terminal.
constexpr int kUsage = 2;

// The wake-up alone, for "info": the firmware version goes into the area's two bytes.
void Info(TransactionContext& job)
{
    // The lambda's result is the wake-up's code; the two version bytes are written straight into
    // the area through pointers, so the area must already hold at least two bytes, which info
    // makes sure of.
    RunOnPort(job, [&](TerminalLink& link) -> int {
        return WakeTerminal(link, &(*job.data)[0], &(*job.data)[1]);
    });
}

int ports(Invocation& in)
{
    const std::vector<SerialPortInfo> ports = ListSerialPorts();
    // Finding no port is not an error: the note goes to err and the status stays 0.
    if (ports.empty())
        PrintLine(in.err, QStringLiteral("hlctl: keine seriellen Schnittstellen gefunden"));
    // One line per port: the device path, a tab, then SerialPortLabel's text, so a script can
    // split each line at the tab.
    for (const SerialPortInfo& port : ports)
        PrintLine(in.out, QString::fromStdString(port.path) + QLatin1Char('\t') + SerialPortLabel(port));
    return 0;
}

int info(Invocation& in)
{
    // Two zero bytes that the wake-up fills; bytes 3 and 12 would be printed as "Version 3.12".
    auto version = std::make_shared<TransferArea>(2, 0);
    const int final = in.run(Info, version);
    if (final == TR_DONE)
        PrintLine(in.out, QStringLiteral("Version %1.%2").arg((*version)[0]).arg((*version)[1]));
    return ExitStatus(final);
}

int readSetup(Invocation& in)
{
    // Room for the whole setup image, kSize bytes, which ReadSetup fills.
    auto area = std::make_shared<TransferArea>(hlmini::SetupImage::kSize, 0);
    const int final = in.run(hlmini::ReadSetup, area);
    // A failed or interrupted read writes no file, so an existing ".hlm" stays as it was; the
    // status is the read's final code as ExitStatus maps it.
    if (final != TR_DONE || Interrupted())
        return ExitStatus(final);
    hlmini::CHLminiDoc doc;
    hlmini::SetupImage read;
    // The area holds exactly kSize bytes, so the copy fills the whole image.
    std::copy(area->begin(), area->end(), read.data());
    doc.takeReadImage(read);
    QString error;
    // The file name is the command's one argument (minArgs and maxArgs are both 1); a failed save
    // prints saveFile's message and gives status 2.
    if (!doc.saveFile(in.args.first(), &error)) {
        PrintLine(in.err, error);
        return kUsage;
    }
    return 0;
}

// Loads a ".hlm" file for a command; false after saying why.
bool loadSetup(hlmini::CHLminiDoc& doc, const Invocation& in)
{
    QString error;
    if (doc.loadFile(in.args.first(), &error))
        return true;
    // Prefixed with the file name, so the message reads "name.hlm: reason".
    PrintLine(in.err, in.args.first() + QStringLiteral(": ") + error);
    return false;
}

int writeSetup(Invocation& in)
{
    hlmini::CHLminiDoc doc;
    if (!loadSetup(doc, in))
        return kUsage;
    // A tab or a line feed in a key's name would split the lines of every export and listing
    // of its recordings: such a setup does not go into a terminal.
    const int keys = std::clamp(doc.image().keyCount(), 0, hlmini::SetupImage::kKeyCount);
    for (int key = 0; key < keys; ++key) {
        const std::string name = doc.image().keyNameBytes(key);
        // Bytes 0x00 to 0x1F and 0x7F count as control characters; the cast keeps bytes of 0x80
        // and above, which are negative in a signed char, from being taken as below 0x20.
        if (std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; })) {
            // Keys are reported from F1, so index 0 is named F1.
            PrintLine(in.err, QStringLiteral("%1: Der Name der Taste F%2 enthält ein Steuerzeichen (Tabulator, "
                                             "Zeilenumbruch ...); das Setup wird nicht geschrieben.")
                                  .arg(in.args.first())
                                  .arg(key + 1));
            return kUsage;
        }
    }
    // The area is a copy of the first kSize bytes of the loaded image, the same size that
    // read-setup reads.
    auto area = std::make_shared<TransferArea>(doc.image().data(), doc.image().data() + hlmini::SetupImage::kSize);
    return ExitStatus(in.run(hlmini::WriteSetup, area));
}

int readClock(Invocation& in)
{
    // Four zero bytes that ReadClock fills with the terminal's clock in the form
    // TerminalTimeFromBytes reads.
    auto area = std::make_shared<TransferArea>(4, 0);
    const int final = in.run(hlmini::ReadClock, area);
    if (final == TR_DONE)
        PrintLine(in.out, hlmini::ClockReadText(TerminalTimeToTime(TerminalTimeFromBytes(area->data()))));
    return ExitStatus(final);
}

int setClock(Invocation& in)
{
    // With no argument the clock is set to the PC's current time.
    std::time_t t = std::time(nullptr);
    if (!in.args.isEmpty()) {
        // The arguments are joined with a space before parsing, so "01.02.2024" and "12:00:00"
        // become one text in the pattern "TT.MM.JJJJ hh:mm:ss".
        const ClockReading read = ReadClockText(in.args.join(' ').toStdString());
        // A text that does not match the pattern is a usage error; nothing is sent.
        if (read.outcome == ClockReading::Malformed) {
            PrintLine(in.err, QStringLiteral("hlctl: ungültige Zeit \"%1\", erwartet TT.MM.JJJJ hh:mm:ss").arg(in.args.join(' ')));
            PrintLine(in.err, QStringLiteral("Hilfe: hlctl --help"));
            return kUsage;
        }
        // A well-formed date that the calendar lacks, such as 30.02., is reported with its day,
        // month and year.
        if (read.outcome == ClockReading::NoSuchDay) {
            PrintLine(in.err, QStringLiteral("hlctl: ") + hlmini::NoSuchDateText(read.day, read.month, read.year) +
                                  QStringLiteral(" Nichts gesendet."));
            return kUsage;
        }
        t = read.time;
    }
    // The current time is checked as well; a time outside the clock's range is refused before the
    // terminal is contacted.
    if (!TerminalTimeCanHold(t)) {
        PrintLine(in.err, QStringLiteral("hlctl: Die Uhr des Terminals kann nur Zeiten vom %1 bis %2 halten; nichts gesendet.")
                              .arg(QString::fromLatin1(kClockFirstText.data(), kClockFirstText.size()),
                                   QString::fromLatin1(kClockLastText.data(), kClockLastText.size())));
        return kUsage;
    }
    const auto bytes = TerminalTimeBytes(TimeToTerminalTime(t));
    auto area = std::make_shared<TransferArea>(bytes.begin(), bytes.end());
    const int final = in.run(hlmini::SetClock, area);
    // SetClock ends with TR_CLOCK_SET rather than TR_DONE on success, and ExitStatus maps both to
    // 0.
    if (final == TR_CLOCK_SET)
        PrintLine(in.out, hlmini::ClockSetText());
    return ExitStatus(final);
}

// "delete-data": records that only the terminal holds are never deleted by mistake. Without
// --force the terminal's state is read first, and a terminal that holds records is left as
// it is (exit 2), pointing to the collection that stores them before it deletes.
int deleteData(Invocation& in)
{
    if (!in.flag(QStringLiteral("force"))) {
        // The record state is read into an area the size of the terminal's whole memory.
        auto state = std::make_shared<TransferArea>(records::DataImage::kMemorySize, 0);
        const int final = in.run(hlminid::ReadRecordState, state);
        // Without a complete state read, nothing is deleted.
        if (final != TR_DONE || Interrupted())
            return ExitStatus(final);
        // If records are present, the command refuses with status 2 and points to collect --delete
        // or to --force.
        if (hlminid::TerminalHoldsRecords(state->data())) {
            PrintLine(in.err, QStringLiteral("hlctl: Das Terminal enthält aufgezeichnete Daten; nichts gelöscht."));
            PrintLine(in.err, QStringLiteral("Erst sichern, dann löschen: hlctl collect --delete"));
            PrintLine(in.err, QStringLiteral("Trotzdem löschen: hlctl delete-data --force"));
            return kUsage;
        }
    }
    // DeleteData is given no area.
    return ExitStatus(in.run(DeleteData, nullptr));
}

int report(Invocation& in)
{
    hlmini::CHLminiDoc doc;
    if (!loadSetup(doc, in))
        return kUsage;
    // Each line is escaped before printing, so control bytes in a key name cannot act on the
    // user's terminal.
    for (const QString& line : hlmini::SetupReportLines(doc.image()))
        PrintLine(in.out, Escaped(line));
    return 0;
}

} // namespace

std::vector<Command> Rows()
{
    // Designated initializers must follow Command's member order, and a field left out keeps its
    // default. ports and report name no program, and delete-data's readout flag names
    // ReadoutProgram. set-clock sets only maxArgs = 2, which allows no arguments or a date and a
    // time.
    return {
        {.name = "ports",
         .summary = "die seriellen Schnittstellen dieses PCs auflisten (Gerät,\nTabulator, Adapter; "
                    "stabile Namen unter /dev/serial/by-id\nzuerst)",
         .manual = "Die seriellen Schnittstellen dieses PCs auflisten, je Zeile Gerät, Tabulator, Adapter "
                   "(Hersteller und Produkt); stabile Namen unter /dev/serial/by-id zuerst. Eine Schnittstelle "
                   "ohne Zugriffsrecht nennt die Gruppe, in die der Benutzer muss (meist dialout).",
         .argumentsError = "ports erwartet keine Argumente",
         .run = ports},
        {.name = "info",
         .summary = "Terminal wecken und seine Firmware-Version ausgeben",
         .manual = "Terminal wecken und seine Firmware-Version ausgeben.",
         .program = &SetupProgram(),
         .argumentsError = "info erwartet keine Argumente",
         .run = info},
        {.name = "read-setup",
         .arguments = "DATEI",
         .summary = "SetUp lesen und als .hlm-Datei speichern",
         .manual = "SetUp lesen und als .hlm-Datei speichern.",
         .program = &SetupProgram(),
         .minArgs = 1,
         .maxArgs = 1,
         .argumentsError = "read-setup erwartet eine Datei",
         .run = readSetup},
        {.name = "write-setup",
         .arguments = "DATEI",
         .summary = ".hlm-Datei öffnen und als SetUp schreiben",
         .manual = "SetUp einer .hlm-Datei schreiben (abgelehnt, solange das Terminal Daten enthält).",
         .program = &SetupProgram(),
         .minArgs = 1,
         .maxArgs = 1,
         .argumentsError = "write-setup erwartet eine Datei",
         .run = writeSetup},
        {.name = "read-clock",
         .summary = "Uhr des Terminals lesen",
         .manual = "Uhr des Terminals lesen.",
         .program = &SetupProgram(),
         .argumentsError = "read-clock erwartet keine Argumente",
         .run = readClock},
        {.name = "set-clock",
         .arguments = "[TT.MM.JJJJ hh:mm:ss]",
         .summary = "Uhr des Terminals stellen (ohne Angabe: jetzt)",
         .manual = "Uhr des Terminals stellen (ohne Angabe: jetzt).",
         .program = &SetupProgram(),
         .maxArgs = 2,
         .argumentsError = "set-clock erwartet keine Zeit oder \"TT.MM.JJJJ hh:mm:ss\"",
         .run = setClock},
        {.name = "delete-data",
         .arguments = "[--readout] [--force]",
         .summary = "aufgezeichnete Daten im Terminal löschen; nur ein leeres Terminal,\nsonst mit --force",
         .manual = "aufgezeichnete Daten im Terminal löschen. Ein Terminal, das noch Aufzeichnungen enthält, "
                   "wird ohne --force nicht gelöscht (Ende-Status 2); der sichere Weg ist collect --delete, "
                   "das erst sichert und archiviert.",
         .program = &SetupProgram(),
         .argumentsError = "delete-data erwartet keine Argumente außer --readout und --force",
         .flags = {{.name = "readout",
                    .help = "wie HLminiD: mit dessen Schnittstelle und Leitungsprofil",
                    .program = &ReadoutProgram()},
                   {.name = "force", .help = "auch aufgezeichnete Daten löschen, die nirgends gesichert sind"}},
         .run = deleteData},
        {.name = "report",
         .arguments = "DATEI",
         .summary = "SetUp-Bericht einer .hlm-Datei ausgeben (ohne Terminal)",
         .manual = "SetUp-Bericht einer .hlm-Datei ausgeben (ohne Terminal).",
         .minArgs = 1,
         .maxArgs = 1,
         .argumentsError = "report erwartet eine Datei",
         .run = report},
    };
}

} // namespace hlctl::SetupCommands
