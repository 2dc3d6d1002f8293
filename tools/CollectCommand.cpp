#include "tools/CollectCommand.h"

<<<<<<< HEAD
#include "archive/Archive.h"
#include "archive/CollectionNote.h"
#include "base/AtomicFile.h"
#include "readout/core/CHLminiDDoc.h"
#include "readout/core/DeleteUnchangedData.h"
#include "readout/core/ExportTarget.h"
=======
#include "archive/CollectReadout.h"
#include "readout/core/CHLminiDDoc.h"
#include "readout/core/DeleteUnchangedData.h"
>>>>>>> archive-window
#include "tools/EndAtOnceOnSignal.h"
#include "tools/Output.h"

#include <memory>
#include <optional>

namespace hlctl {

namespace {

constexpr int kFileError = 2;
constexpr int kUsage = 2;

<<<<<<< HEAD
QString native(const QString& path) { return QDir::toNativeSeparators(path); }

// Saves the readout as a new file in `folder`/<ident>/; *relative is its name below `folder`.
bool saveReadout(const hlminid::DataImage& image, const QString& folder, QString* relative, QString* error)
{
    const QString identFolder = QString::number(image.GetIdentNumber());
    if (!QDir(folder).mkpath(identFolder)) {
        *error = QStringLiteral("Der Ordner %1 kann nicht angelegt werden.").arg(native(QDir(folder).filePath(identFolder)));
        return false;
    }
    const QString base = CollectCommand::FileName(static_cast<std::time_t>(image.readTime()));
    const QByteArray bytes(reinterpret_cast<const char*>(image.data()), hlminid::DataImage::kSize);
    // A second readout in the same second gets "_2", "_3", ...: no file is ever replaced.
    for (int n = 1;; ++n) {
        *relative = identFolder + QLatin1Char('/') +
                    (n == 1 ? base : base.chopped(4) + QStringLiteral("_%1.hld").arg(n));
        const QString path = QDir(folder).filePath(*relative);
        if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
            continue;
        QString reason;
        if (terminal::AtomicFile::WriteNew(path, bytes, &reason))
            return true;
        *error = QStringLiteral("%1: %2").arg(native(path), reason);
        return false;
    }
}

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

QString CollectCommand::FileName(std::time_t readTime)
{
    std::tm fields{};
    localtime_r(&readTime, &fields);
    char text[32];
    const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%d_%H-%M-%S.hld", &fields);
    return QString::fromLatin1(text, static_cast<qsizetype>(n));
}
=======
} // namespace

QString CollectCommand::FileName(std::time_t readTime) { return archive::CollectReadout::FileName(readTime); }
>>>>>>> archive-window

int CollectCommand::Run(const JobRunner& run, const CollectOptions& options, std::FILE* out, std::FILE* err)
{
    using Part = archive::CollectReadout::Refusal::Part;
    const archive::CollectTarget target{options.folder, options.database, options.exportFile};
    // What can be refused without the terminal is refused before it is read.
<<<<<<< HEAD
    QString error;
    if (!archive::Archive::CheckAddress(options.database, &error)) {
        PrintLine(err, QStringLiteral("hlctl: --database: ") + error + QStringLiteral(" Nichts gelesen."));
        return kFileError;
    }
    if (!options.exportFile.isEmpty()) {
        if (const QString refusal = hlminid::ExportTarget::Refusal(options.exportFile); !refusal.isEmpty()) {
            PrintLine(err, QStringLiteral("hlctl: --export: ") + refusal + QStringLiteral(" Nichts gelesen."));
            return kFileError;
        }
    }
    if (!QDir().mkpath(options.folder)) {
        PrintLine(err, QStringLiteral("hlctl: Der Archivordner %1 kann nicht angelegt werden; nichts gelesen.")
                           .arg(native(options.folder)));
=======
    if (const auto refusal = archive::CollectReadout::Check(target); refusal.part != Part::None) {
        PrintLine(err, (refusal.part == Part::Export ? QStringLiteral("hlctl: --export: ") : QStringLiteral("hlctl: ")) +
                           refusal.text);
>>>>>>> archive-window
        return kFileError;
    }

    // 1. Read.
    hlminid::CHLminiDDoc doc;
    doc.onNewDocument();
    if (const int status = ReadoutCommands::Read(run, options.correctDate, err, &doc); status != 0)
        return status;
    const hlminid::DataImage& image = doc.image();

    // 2.-4. Save, archive, export. A signal meanwhile ends the process at once: a server
    // that never answers must not hold it, and every step here is whole or not at all (the
    // export's bookkeeping included).
    std::optional<EndAtOnceOnSignal> endAtOnce;
    endAtOnce.emplace();
<<<<<<< HEAD
    archive::Archive archive;
    archive::Archive::Stored stored;
    const std::vector<archive::ArchiveRecord> records = archive::ReadoutRecords(image, relative, std::time(nullptr));
    const archive::ReadoutNote note = archive::CollectionNote::Of(image, records, relative, std::time(nullptr));
    if (!archive.open(options.folder, options.database, &error) || !archive.check(&error) ||
        !archive.store(records, &stored, &error) || !archive::CollectionNote::Record(archive, note, &error)) {
=======
    const archive::CollectReport report = archive::CollectReadout::Store(image, target, std::time(nullptr));
    for (const QString& line : report.lines)
        PrintLine(out, line);
    for (const QString& error : report.errors)
>>>>>>> archive-window
        PrintLine(err, QStringLiteral("hlctl: ") + error);
    if (!report.complete(target))
        return kFileError;
<<<<<<< HEAD
    }
    PrintLine(out, QStringLiteral("Archiv: %1 neue Zeilen, %2 vervollständigt").arg(stored.added).arg(stored.completed) +
                       (stored.open == 0 ? QString()
                                         : QStringLiteral(", %1 offen (läuft noch; die nächste Sammlung beendet es, "
                                                          "erst dann wird es exportiert)")
                                               .arg(stored.open)));

    if (const QString full = archive::CollectionNote::FullText(note); !full.isEmpty())
        PrintLine(out, QStringLiteral("Achtung: ") + full);

    // 4. Export.
    if (!options.exportFile.isEmpty()) {
        int written = 0;
        if (!archive.exportNew(options.exportFile, &written, &error)) {
            PrintLine(err, QStringLiteral("hlctl: ") + error);
            PrintLine(err, QStringLiteral("hlctl: Nicht exportiert; gesichert und archiviert ist die Auslesung. "
                                          "Der nächste Export schreibt die Zeilen. ") + keep);
            return kFileError;
        }
        PrintLine(out, QStringLiteral("Export: %1 Zeilen an %2 angehängt").arg(written).arg(native(options.exportFile)));
    }

=======
>>>>>>> archive-window
    endAtOnce.reset();

    // 5. Delete.
    if (!options.deleteData)
        return 0;
    auto memory = std::make_shared<hl::TransferArea>(image.data(), image.data() + hlminid::DataImage::kMemorySize);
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
