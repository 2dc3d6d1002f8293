#include "tools/CollectCommand.h"

#include "archive/CollectReadout.h"
#include "archive/DatabaseAddress.h"
#include "readout/core/CHLminiDDoc.h"
#include "readout/core/DeleteUnchangedData.h"
#include "tools/EndAtOnceOnSignal.h"
#include "tools/Output.h"

#include <memory>
#include <optional>

namespace hlctl {

namespace {

constexpr int kFileError = 2;
constexpr int kUsage = 2;

int runCollect(Invocation& in)
{
    if (in.value("archive").isEmpty()) {
        PrintLine(in.err, QStringLiteral("hlctl: collect braucht --archive ORDNER"));
        PrintLine(in.err, QStringLiteral("Hilfe: hlctl collect --help"));
        return kUsage;
    }
    return CollectCommand::Run(in.runner(),
                               {in.value("archive"), in.value("database"), in.value("export"), in.flag("delete"),
                                in.flag("correct-date")},
                               in.out, in.err);
}

} // namespace

std::vector<Command> CollectCommand::Rows()
{
    return {
        {.name = "collect",
         .arguments = "--archive ORDNER [--database URL] [--export DATEI] [--delete]",
         .summary = "alle Daten lesen, als ORDNER/IDENT/DATUM_ZEIT.hld sichern, ins\nArchiv übernehmen (jede Zeile "
                    "einmal), neue Zeilen exportieren,\nmit --delete danach im Terminal löschen",
         .manual = "die Sammlung für das Lohnbüro: liest alle Daten, sichert sie als "
                   "ORDNER/IDENT/JJJJ-MM-TT_hh-mm-ss.hld (eine neue Datei, nie überschrieben), übernimmt jedes "
                   "Ereignis bzw. jede Tagessumme genau einmal ins Archiv (SQLite-Datei ORDNER/archive.sqlite, oder "
                   "mit --database postgresql://BENUTZER:PASSWORT@HOST:PORT/NAME ein PostgreSQL-Server), hängt mit "
                   "--export die noch nicht exportierten Zeilen an den ASCII-Export an (Kopfzeile nur in eine neue "
                   "Datei) und löscht mit --delete danach die Daten im Terminal - nur wenn alles vorher gelungen ist "
                   "und das Terminal seit dem Lesen nichts aufgezeichnet hat; sonst bleiben die Daten im Terminal "
                   "und die nächste Sammlung holt sie. Eine Wiederholung fügt nichts doppelt ein.",
         .program = &ReadoutProgram(),
         .argumentsError = "collect erwartet keine Argumente außer seinen Optionen",
         .flags = {{.name = "archive", .help = "Archivordner (.hld-Dateien, archive.sqlite)", .valueName = "ORDNER"},
                   {.name = "database",
                    .help = "PostgreSQL statt SQLite:\npostgresql://BENUTZER:PASSWORT@HOST:PORT/NAME\n"
                            "(?connect_timeout=SEKUNDEN: Wartezeit auf den Server,\nVorgabe 10)",
                    .valueName = "URL"},
                   {.name = "export",
                    .help = "neue Zeilen an diesen ASCII-Export anhängen\n(Kopfzeile nur in eine neue Datei)",
                    .valueName = "DATEI"},
                   {.name = "delete",
                    .help = "danach im Terminal löschen, wenn alles gesichert ist und\ndas Terminal seit dem Lesen "
                            "nichts aufgezeichnet hat"},
                   {.name = "correct-date", .help = "wie bei read-data"}},
         .run = runCollect},
    };
}

QString CollectCommand::FileName(std::time_t readTime) { return archive::CollectReadout::FileName(readTime); }

int CollectCommand::Run(const JobRunner& run, const CollectOptions& options, std::FILE* out, std::FILE* err)
{
    using Part = archive::CollectReadout::Refusal::Part;
    const archive::CollectTarget target{options.folder, options.database, options.exportFile};
    // What can be refused without the terminal is refused before it is read.
    if (const auto refusal = archive::CollectReadout::Check(target); refusal.part != Part::None) {
        // The archive speaks of the address and the export target; the user gave them as options.
        const QString option = refusal.part == Part::Export     ? QStringLiteral("--export: ")
                               : refusal.part == Part::Database ? QStringLiteral("--database: ")
                                                                : QString();
        PrintLine(err, QStringLiteral("hlctl: ") + option + refusal.text);
        return kFileError;
    }
    if (const QString warning = archive::DatabaseAddress::PasswordWarning(options.database); !warning.isEmpty())
        PrintLine(err, QStringLiteral("hlctl: ") + warning);

    // 1. Read.
    hlminid::CHLminiDDoc doc;
    doc.onNewDocument();
    if (const int status = ReadoutCommands::Read(run, options.correctDate, err, &doc); status != 0)
        return status;
    const records::DataImage& image = doc.image();

    // 2.-4. Save, archive, export. A signal meanwhile ends the process at once: a server
    // that never answers must not hold it, and every step here is whole or not at all (the
    // export's bookkeeping included).
    std::optional<EndAtOnceOnSignal> endAtOnce;
    endAtOnce.emplace();
    const archive::CollectReport report = archive::CollectReadout::Store(image, target, std::time(nullptr));
    for (const QString& line : report.lines)
        PrintLine(out, line);
    for (const QString& error : report.errors)
        PrintLine(err, QStringLiteral("hlctl: ") + error);
    if (!report.complete(target))
        return kFileError;
    endAtOnce.reset();

    // 5. Delete.
    if (!options.deleteData)
        return 0;
    auto memory = std::make_shared<hl::TransferArea>(image.data(), image.data() + records::DataImage::kMemorySize);
    const int final = run(hlminid::DeleteUnchangedData, memory);
    if (final == hl::TR_DONE) {
        PrintLine(out, QStringLiteral("Daten im Terminal gelöscht."));
        return 0;
    }
    if (final != hl::TR_NOT_EMPTY)
        PrintLine(err, QStringLiteral("hlctl: Das Löschen ist nicht vollständig; die gelesenen Daten sind gesichert "
                                      "und archiviert. Die nächste Sammlung holt, was im Terminal geblieben ist."));
    return final;
}

} // namespace hlctl
