/*
 * Implements the archive commands list, totals, export, name, names and check-file on top of
 * archive::Archive. Each command opens its own Archive through openArchive, or through
 * OpenWithNames when idents must be shown with their names. Rows are then read through stream(),
 * which picks the corrected or the raw row walk and reports rows held back by a closed month.
 * List, totals and export gather their lines into pieces of about kPiece bytes and write each
 * piece as it fills, so memory stays bounded. Export hands its pieces either to a stream or to
 * exportToFile, which cuts the file back on failure; every failure prints a reason on err and
 * returns status 2.
 */
#include "tools/ArchiveCommands.h"

#include "records/DataImage.h"
#include "records/ExportFile.h"
#include "records/ExportLines.h"
#include "records/ExportTarget.h"
#include "tools/Output.h"
#include "tools/TotalsStream.h"
#include "archive/CorrectedRows.h"
#include "archive/PersonSummaries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

#include <map>
#include <tuple>

namespace hlctl {

namespace {

// Exit status for any failure in these commands, from an archive that cannot be opened or read to
// an output that cannot be written or an ident that is no number.
constexpr int kFileError = 2;
// The lines of a listing or an export are gathered into pieces of this size, each written
// at once.
constexpr qsizetype kPiece = 1 << 20;

// The --database address is checked before opening, so a refused address is reported under the
// option's name rather than as an open failure; false after printing either error.
bool openArchive(archive::Archive& archive, const ArchiveQuery& query, std::FILE* err)
{
    QString error;
    // The archive speaks of the address; the user gave it as an option.
    if (!archive::Archive::CheckAddress(query.database, &error)) {
        PrintLine(err, QStringLiteral("hlctl: --database: ") + error);
        return false;
    }
    if (archive.open(query.folder, query.database, &error))
        return true;
    PrintLine(err, QStringLiteral("hlctl: ") + error);
    return false;
}

} // namespace

bool ArchiveCommands::OpenWithNames(archive::Archive& archive, const ArchiveQuery& query,
                                    std::map<std::int32_t, QString>* names, std::FILE* err)
{
    QString error;
    if (openArchive(archive, query, err) && archive.names(names, &error))
        return true;
    // Only one message per failure: openArchive prints its own and leaves `error` empty, so this
    // line prints only when names() fails.
    if (!error.isEmpty())
        PrintLine(err, QStringLiteral("hlctl: ") + error);
    return false;
}

namespace {

// Uses an Archive that lives only for this call, since Names needs nothing from it but the name
// map.
bool loadNames(const ArchiveQuery& query, std::map<std::int32_t, QString>* names, std::FILE* err)
{
    archive::Archive archive;
    return ArchiveCommands::OpenWithNames(archive, query, names, err);
}

bool put(const QByteArray& text, std::FILE* out) { return WriteBytes(out, text); }

// Writes the whole text and flushes; 0 only when both succeed, so an error that surfaces only at
// the flush still gives 2.
int write(const QByteArray& text, std::FILE* out) { return put(text, out) && std::fflush(out) == 0 ? 0 : kFileError; }

// The rows of the query, one at a time, to `visit`; status 0, or 2 after saying why the
// archive could not be read (a failed visit has said its own).
// `corrected`: through the corrections, unless the query asks for the raw rows.
int stream(archive::Archive& archive, const ArchiveQuery& query, const archive::Archive::RowVisitor& visit,
           std::FILE* err, bool corrected = false)
{
    QString error;
    int heldBack = 0;
    // The corrected walk is used only when the caller asks for it (list and totals) and --raw is
    // absent; export passes false and so always reads the rows as recorded. Only the corrected
    // walk receives heldBack, so it stays 0 on the raw path.
    const bool ok = corrected && !query.raw ? archive::CorrectedRows::Each(archive, query.filter, visit, &error, &heldBack)
                                            : archive.each(query.filter, visit, &error);
    // The held-back count is printed even when the walk then fails, before that failure's own
    // message.
    if (heldBack > 0)
        PrintLine(err, QStringLiteral("hlctl: %1 Zeile(n) nach Abschluss eingegangen: Sie zählen erst, wenn der Monat "
                                      "wieder geöffnet ist (--raw zeigt sie).")
                           .arg(heldBack));
    if (ok)
        return 0;
    if (!error.isEmpty())
        PrintLine(err, QStringLiteral("hlctl: ") + error);
    return kFileError;
}

// Where export lines go, a piece of whole lines at a time, and the run that feeds them
// there; each returns as stream() does.
using StreamSink = std::function<bool(const QByteArray&)>;
using LineSource = std::function<int(const StreamSink&)>;

// Header first, then each piece straight to `out`; a failed header write returns before the
// archive is read. The run's own failure status passes through unchanged, while a failed flush
// turns a 0 into 2.
int exportToStream(const LineSource& lines, std::FILE* out)
{
    if (!put(records::ExportHeader(), out))
        return kFileError;
    const int status = lines([&](const QByteArray& line) { return put(line, out); });
    return status == 0 && std::fflush(out) == 0 ? 0 : status == 0 ? kFileError : status;
}

// As ExportFile::AppendRows, in pieces of kPiece bytes, each synced: the header only into an
// empty file, a file with data appended to only with `append`. Any failure cuts the file
// back to where it was (a file made here is removed), so it holds all the lines or none.
int exportToFile(const LineSource& lines, const QString& target, bool append, std::FILE* err)
{
    // Taken before open(), so that on failure a file created by this call can be removed while one
    // that was already there is only cut back; isSymLink covers a dangling link, which exists()
    // does not see.
    const bool existed = QFileInfo::exists(target) || QFileInfo(target).isSymLink();
    records::ExportTarget file;
    QString error;
    auto fail = [&](const QString& why) {
        // The target path is put in front of the message unless the message already names it with
        // native separators, so the path is not shown twice.
        PrintLine(err, why.contains(QDir::toNativeSeparators(target)) ? why : target + QStringLiteral(": ") + why);
        return kFileError;
    };
    if (!file.open(target, &error))
        return fail(error);
    // The length at open is the point every failure cuts back to; a negative size is reported as
    // an open failure before anything is written.
    const qint64 start = file.size();
    if (start < 0)
        return fail(records::ExportFile::OpenFailedText());
    // Refusing here, before any write, leaves a file that already holds data untouched when
    // --append is absent.
    if (start > 0 && !append)
        return fail(QStringLiteral("Die Datei enthält bereits Daten. Mit --append werden die neuen Daten angehängt; "
                                   "die Datei ist unverändert."));
    // The header goes only into an empty file. Example: a new empty file receives header and
    // lines, while a 500-byte file with --append receives only lines, from offset 500 on.
    QByteArray piece = start == 0 ? records::ExportHeader() : QByteArray();
    bool written = true;
    // A piece reaches the file only once it has grown to kPiece bytes; a failed append returns
    // false, which stops the row walk and makes its status non-zero.
    int status = lines([&](const QByteArray& line) {
        piece += line;
        if (piece.size() < kPiece)
            return true;
        written = file.append(piece, &error);
        piece.clear();
        return written;
    });
    // The last, shorter piece is written only after a successful walk; a failed walk writes
    // nothing more and goes straight to the cut-back.
    if (status == 0 && !piece.isEmpty())
        written = file.append(piece, &error);
    if (status == 0 && written)
        return 0;
    // Any failure cuts the file back to `start`. The file is removed only when it did not exist
    // before and the cut-back succeeded; a failed cut-back keeps the file and adds a note to the
    // error.
    if (!file.cutBack(start))
        error += QStringLiteral(" Die Datei konnte nicht auf ihre alte Länge gekürzt werden.");
    else if (!existed && start == 0)
        QFile::remove(target);
    // Only a failed write is printed here; a failed walk has already been reported by stream().
    if (!written)
        fail(error);
    return kFileError;
}

} // namespace

// The dotted form is tried first and also takes one-digit day and month; when it fails, ISO
// yyyy-MM-dd is tried, and an invalid QDate comes back when both fail.
QDate ArchiveCommands::ParseDate(const QString& text)
{
    const QDate dotted = QDate::fromString(text, QStringLiteral("d.M.yyyy"));
    return dotted.isValid() ? dotted : QDate::fromString(text, Qt::ISODate);
}

QByteArray ArchiveCommands::TotalsHeader()
{
    return QByteArrayLiteral("Ident-Nummer\tName\tDatum\tF-Taste\tBenennung\tDauer\n");
}

// Runs the same TotalsStream as the streamed Totals command, but over records held in memory,
// collecting every emitted line into one array; the sink always returns true, so it never stops an
// add.
QByteArray ArchiveCommands::TotalsLines(const std::vector<archive::ArchiveRecord>& records,
                                        const std::map<std::int32_t, QString>& names)
{
    QByteArray lines;
    TotalsStream totals(names, [&](const QByteArray& line) {
        lines += line;
        return true;
    });
    for (const archive::ArchiveRecord& r : records)
        totals.add(r);
    totals.finish();
    return lines;
}

// Rows come through the corrected walk (the last argument of stream). Each row's list line is
// appended to the piece; a piece that reaches kPiece is written and emptied, and a failed write
// returns false, which stops the walk.
int ArchiveCommands::List(const ArchiveQuery& query, std::FILE* out, std::FILE* err)
{
    archive::Archive archive;
    if (!openArchive(archive, query, err))
        return kFileError;
    QByteArray piece = records::ExportHeader();
    piece.reserve(kPiece + 4096);
    const int status = stream(archive, query, [&](const archive::ArchiveRecord& r) {
        r.appendListLine(&piece);
        if (piece.size() < kPiece)
            return true;
        const bool written = put(piece, out);
        piece.resize(0); // the buffer is kept
        return written;
    }, err, true);
    // The rows read before a failure are listed too.
    return put(piece, out) && std::fflush(out) == 0 ? status : kFileError;
}

// Like List, but the records pass through TotalsStream, which hands each finished line to the same
// kind of piece buffer. finish() runs only after a successful walk; the remaining piece is written
// either way, and any failure, including a refused add, ends in 2.
int ArchiveCommands::Totals(const ArchiveQuery& query, std::FILE* out, std::FILE* err)
{
    archive::Archive archive;
    std::map<std::int32_t, QString> names;
    if (!ArchiveCommands::OpenWithNames(archive, query, &names, err))
        return kFileError;
    QByteArray piece = TotalsHeader();
    piece.reserve(kPiece + 4096);
    TotalsStream totals(names, [&](const QByteArray& line) {
        piece += line;
        if (piece.size() < kPiece)
            return true;
        const bool written = put(piece, out);
        piece.resize(0); // the buffer is kept
        return written;
    });
    // Streamed through the corrected walk, so the totals sum the corrected rows unless --raw is
    // given.
    const int status = stream(archive, query, [&](const archive::ArchiveRecord& r) { return totals.add(r); }, err, true);
    const bool finished = status == 0 && totals.finish();
    return put(piece, out) && finished && std::fflush(out) == 0 ? 0 : kFileError;
}

int ArchiveCommands::Export(const ArchiveQuery& query, const QString& target, bool append, std::FILE* out,
                            std::FILE* err)
{
    archive::Archive archive;
    if (!openArchive(archive, query, err))
        return kFileError;
    // Counts the rows that are still running: they are skipped, never exported, and the count is
    // reported after the export whatever its status.
    int open = 0;
    const auto lines = [&](const StreamSink& sink) {
        QByteArray piece;
        piece.reserve(kPiece + 4096);
        const int status = stream(archive, query, [&](const archive::ArchiveRecord& r) {
            if (r.open) {
                ++open;
                return true;
            }
            r.appendExportLine(&piece);
            if (piece.size() < kPiece)
                return true;
            const bool taken = sink(piece);
            piece.resize(0); // the buffer is kept
            return taken;
        }, err);
        // After a successful walk the last piece goes to the sink, and a refusing sink turns 0
        // into 2; a failed walk keeps its own status and makes no final write.
        return status != 0 || piece.isEmpty() || sink(piece) ? status : kFileError;
    };
    // "-" selects standard output, where no check for existing data and no cut-back apply; any
    // other target is treated as a file path.
    const int status = target == QLatin1String("-") ? exportToStream(lines, out) : exportToFile(lines, target, append, err);
    if (open > 0)
        PrintLine(err, QStringLiteral("hlctl: %1 Ereignis(se) laufen noch (offen) und werden erst exportiert, wenn eine "
                                      "spätere Sammlung sie beendet hat.")
                           .arg(open));
    return status;
}

int ArchiveCommands::SetName(const ArchiveQuery& query, const QString& ident, const QString& name, std::FILE* err)
{
    // The ident must parse as an int before the archive is opened; text such as "12a" is refused
    // with status 2 and the archive is never touched.
    bool ok = false;
    const std::int32_t number = ident.toInt(&ok);
    if (!ok) {
        PrintLine(err, QStringLiteral("hlctl: Archiv: \"%1\" ist keine Ident-Nummer.").arg(ident));
        return kFileError;
    }
    archive::Archive archive;
    if (!openArchive(archive, query, err))
        return kFileError;
    QString error;
    if (archive.setName(number, name, &error))
        return 0;
    PrintLine(err, QStringLiteral("hlctl: ") + error);
    return kFileError;
}

int ArchiveCommands::Names(const ArchiveQuery& query, std::FILE* out, std::FILE* err)
{
    std::map<std::int32_t, QString> names;
    if (!loadNames(query, &names, err))
        return kFileError;
    QByteArray text = QByteArrayLiteral("Ident-Nummer\tName\n");
    // Lines come in ascending ident order, as std::map iterates, with the names written as UTF-8.
    for (const auto& [ident, name] : names)
        text += QByteArray::number(ident) + '\t' + name.toUtf8() + '\n';
    return write(text, out);
}

int ArchiveCommands::CheckFile(const ArchiveQuery& query, std::FILE* out, std::FILE* err)
{
    archive::Archive archive;
    if (!openArchive(archive, query, err))
        return kFileError;
    QString error;
    if (!archive.check(&error)) {
        PrintLine(err, QStringLiteral("hlctl: ") + error);
        return kFileError;
    }
    // Once check() passes, the message depends on the backend: a PostgreSQL archive gets a note
    // that the server checks itself, a file archive is reported as sound.
    return write(archive.postgres() ? QByteArrayLiteral("Archiv: Die Datenbank prüft der PostgreSQL-Server selbst.\n")
                                    : QByteArrayLiteral("Archiv: Die Archivdatei ist in Ordnung.\n"),
                 out);
}

} // namespace hlctl
