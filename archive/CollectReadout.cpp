/*
 * Collects one terminal readout into an archive. Check refuses a target before anything is read: a
 * database address that fails its check, an export file that is refused, or a folder that cannot
 * be made. Store then saves the readout's bytes as a new file, opens and checks the archive,
 * stores the rows with their day parts and keeps the readout's note, and with an export file
 * appends the new rows to it. Each step runs only when the ones before it succeeded, and every
 * outcome lands in the CollectReport, which statusText sums up in one line.
 */
#include "archive/CollectReadout.h"

#include "archive/CollectionNote.h"

#include "records/DataImage.h"
#include "records/ExportTarget.h"
#include "base/AtomicFile.h"

#include <QDir>
#include <QFileInfo>

namespace archive {

namespace {

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

// Saves the readout as a new file in `folder`/<ident>/; *relative is its name below `folder`.
bool saveReadout(const records::DataImage& image, const QString& folder, QString* relative, QString* error)
{
    // The readouts of one ident share a subfolder named by its number; mkpath also succeeds when
    // it already exists.
    const QString identFolder = QString::number(image.GetIdentNumber());
    if (!QDir(folder).mkpath(identFolder)) {
        *error = QStringLiteral("Der Ordner %1 kann nicht angelegt werden.").arg(native(QDir(folder).filePath(identFolder)));
        return false;
    }
    const QString base = CollectReadout::FileName(static_cast<std::time_t>(image.readTime()));
    // The whole image, DataImage::kSize bytes, is saved as it was read.
    const QByteArray bytes(reinterpret_cast<const char*>(image.data()), records::DataImage::kSize);
    // A second readout in the same second gets "_2", "_3", ...: no file is ever replaced.
    for (int n = 1;; ++n) {
        *relative = identFolder + QLatin1Char('/') +
                    (n == 1 ? base : base.chopped(4) + QStringLiteral("_%1.hld").arg(n));
        const QString path = QDir(folder).filePath(*relative);
        // QFileInfo::exists follows a symbolic link, so a dangling one looks absent and is checked
        // apart; either way the name is skipped rather than written through.
        if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
            continue;
        QString reason;
        // A failed write is not retried under the next name: its reason goes into *error.
        if (base::AtomicFile::WriteNew(path, bytes, &reason))
            return true;
        *error = QStringLiteral("%1: %2").arg(native(path), reason);
        return false;
    }
}

} // namespace

QString CollectReadout::KeepText() { return QStringLiteral("Die Daten bleiben im Terminal."); }

QString CollectReadout::FileName(std::time_t readTime)
{
    std::tm fields{};
    localtime_r(&readTime, &fields);
    char text[32];
    // n is the length strftime wrote, or 0 when the text did not fit, which gives an empty name.
    const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%d_%H-%M-%S.hld", &fields);
    return QString::fromLatin1(text, static_cast<qsizetype>(n));
}

CollectReadout::Refusal CollectReadout::Check(const CollectTarget& target)
{
    using Part = Refusal::Part;
    QString error;
    // The parts are checked in order database, export, folder, and only the first that fails is
    // reported.
    if (!Archive::CheckAddress(target.database, &error))
        return {Part::Database, error + QStringLiteral(" Nichts gelesen.")};
    if (!target.exportFile.isEmpty()) {
        if (const QString refusal = records::ExportTarget::Refusal(target.exportFile); !refusal.isEmpty())
            return {Part::Export, refusal + QStringLiteral(" Nichts gelesen.")};
    }
    if (!QDir().mkpath(target.folder))
        return {Part::Folder, QStringLiteral("Der Archivordner %1 kann nicht angelegt werden; nichts gelesen.")
                                  .arg(native(target.folder))};
    return {};
}

CollectReport CollectReadout::Store(const records::DataImage& image, const CollectTarget& target, std::time_t now)
{
    CollectReport report;
    QString error;

    QString relative;
    // When saving fails nothing else is tried: `saved` stays empty and `archived` false, which
    // statusText reads as not saved.
    if (!saveReadout(image, target.folder, &relative, &error)) {
        report.errors << QStringLiteral("Gelesen, aber nicht gesichert: ") + error + QLatin1Char(' ') + KeepText();
        return report;
    }
    report.saved = native(QDir(target.folder).filePath(relative));
    report.lines << QStringLiteral("Gesichert: %1").arg(report.saved);

    // Only into a sound archive: checked whole unless the file is as the last collection left
    // it (FileCheckNote), and noted as this collection leaves it.
    Archive archive;
    Archive::Stored& stored = report.stored;
    // Each record carries the readout's name relative to the folder, tying the row to its saved
    // file.
    std::vector<ArchiveRecord> records = ReadoutRecords(image, relative, now);
    const ReadoutNote note = CollectionNote::Of(image, records, relative, now);
    std::vector<DayPart> parts;
    // The chain stops at the first failing step, whose text is then in error; stored is cleared so
    // no counts of an unfinished store are reported.
    if (!archive.open(target.folder, target.database, &error) || !archive.checkBeforeCollecting(&error) ||
        !CollectionNote::Parts(archive, note, &records, &parts, &error) ||
        !archive.store(records, &stored, &error, parts) || !CollectionNote::Record(archive, note, &error)) {
        report.errors << error
                      << QStringLiteral("Nicht archiviert; die Auslesung ist in %1 gesichert. %2").arg(report.saved, KeepText());
        report.stored = {};
        return report;
    }
    report.archived = true;
    // stored.open counts events still running at the read, mentioned only when there are any.
    report.lines << QStringLiteral("Archiv: %1 neue Zeilen, %2 vervollständigt").arg(stored.added).arg(stored.completed) +
                        (stored.open == 0 ? QString()
                                          : QStringLiteral(", %1 offen (läuft noch; die nächste Sammlung beendet es, "
                                                           "erst dann wird es exportiert)")
                                                .arg(stored.open));
    // The oldest records may have been lost before this read: said here, flagged by the checks.
    report.memoryFull = CollectionNote::FullText(note);
    if (!report.memoryFull.isEmpty())
        report.lines << QStringLiteral("Achtung: ") + report.memoryFull;

    QString ignored; // without a note the next collection checks the whole file
    if (target.exportFile.isEmpty()) {
        archive.noteCollected(&ignored);
        return report;
    }
    // The note of the collection is taken after the export attempt in both outcomes, so a failed
    // export does not cost the next collection its quick check.
    const bool exported = archive.exportNew(target.exportFile, &report.exportLines, &error);
    archive.noteCollected(&ignored);
    if (!exported) {
        // exportLines is zeroed so a failed export shows no lines as written.
        report.exportLines = 0;
        report.errors << error
                      << QStringLiteral("Nicht exportiert; gesichert und archiviert ist die Auslesung. "
                                        "Der nächste Export schreibt die Zeilen. ") + KeepText();
        return report;
    }
    report.exported = true;
    report.lines << QStringLiteral("Export: %1 Zeilen an %2 angehängt").arg(report.exportLines).arg(native(target.exportFile));
    return report;
}

QString CollectReport::statusText(const CollectTarget& target) const
{
    // errors.value(0) is the first error, or an empty string when there is none; `saved` tells the
    // two cases of not archived apart.
    if (!archived)
        return saved.isEmpty() ? QStringLiteral("Eingesammelt, aber nicht gesichert: ") + errors.value(0)
                               : QStringLiteral("Gesichert, aber nicht archiviert: ") + errors.value(0);
    QString text = QStringLiteral("Eingesammelt: %1 neue Zeilen, %2 vervollständigt").arg(stored.added).arg(stored.completed);
    if (stored.open > 0)
        text += QStringLiteral(", %1 offen").arg(stored.open);
    if (!memoryFull.isEmpty())
        text += QStringLiteral("; Achtung: Speicher war voll");
    // After a successful archive the errors can only hold the export's failure, so errors.value(0)
    // here is why the export failed.
    if (!target.exportFile.isEmpty())
        text += exported ? QStringLiteral("; Export: %1 Zeilen").arg(exportLines)
                         : QStringLiteral("; nicht exportiert: ") + errors.value(0);
    return text;
}

} // namespace archive
