#include "tools/ArchiveCommands.h"

#include "readout/core/DataImage.h"
#include "readout/core/ExportFile.h"
#include "readout/core/ExportLines.h"
#include "readout/core/ExportTarget.h"
#include "terminal/Cp1252.h"
#include "tools/Output.h"
#include "tools/ReadoutCommands.h"
#include "tools/TotalsStream.h"
#include "archive/PersonSummaries.h"
#include "readout/core/SummaryCsv.h"
#include "terminal/Cp1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <optional>

#include <map>
#include <tuple>

namespace hlctl {

namespace {

constexpr int kFileError = 2;

bool openArchive(archive::Archive& archive, const ArchiveQuery& query, std::FILE* err)
{
    QString error;
    if (archive.open(query.folder, query.database, &error))
        return true;
    PrintLine(err, QStringLiteral("hlctl: ") + error);
    return false;
}

// Opens `archive` and reads the names of its idents; false after saying why not.
bool openWithNames(archive::Archive& archive, const ArchiveQuery& query, std::map<std::int32_t, QString>* names,
                   std::FILE* err)
{
    QString error;
    if (openArchive(archive, query, err) && archive.names(names, &error))
        return true;
    if (!error.isEmpty())
        PrintLine(err, QStringLiteral("hlctl: ") + error);
    return false;
}

bool loadNames(const ArchiveQuery& query, std::map<std::int32_t, QString>* names, std::FILE* err)
{
    archive::Archive archive;
    return openWithNames(archive, query, names, err);
}

bool put(const QByteArray& text, std::FILE* out)
{
    return std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), out) ==
           static_cast<std::size_t>(text.size());
}

int write(const QByteArray& text, std::FILE* out) { return put(text, out) && std::fflush(out) == 0 ? 0 : kFileError; }

// The rows of the query, one at a time, to `visit`; status 0, or 2 after saying why the
// archive could not be read (a failed visit has said its own).
int stream(archive::Archive& archive, const ArchiveQuery& query, const archive::Archive::RowVisitor& visit,
           std::FILE* err)
{
    QString error;
    if (archive.each(query.filter, visit, &error))
        return 0;
    if (!error.isEmpty())
        PrintLine(err, QStringLiteral("hlctl: ") + error);
    return kFileError;
}

// Where export lines go, and the run that feeds them there; each returns as stream() does.
using StreamSink = std::function<bool(const QByteArray&)>;
using LineSource = std::function<int(const StreamSink&)>;

int exportToStream(const LineSource& lines, std::FILE* out)
{
    if (!put(hlminid::ExportHeader(), out))
        return kFileError;
    const int status = lines([&](const QByteArray& line) { return put(line, out); });
    return status == 0 && std::fflush(out) == 0 ? 0 : status == 0 ? kFileError : status;
}

// As ExportFile::AppendRows, in pieces of kPiece bytes, each synced: the header only into an
// empty file, a file with data appended to only with `append`. Any failure cuts the file
// back to where it was (a file made here is removed), so it holds all the lines or none.
int exportToFile(const LineSource& lines, const QString& target, bool append, std::FILE* err)
{
    constexpr qsizetype kPiece = 1 << 20;
    const bool existed = QFileInfo::exists(target) || QFileInfo(target).isSymLink();
    hlminid::ExportTarget file;
    QString error;
    auto fail = [&](const QString& why) {
        PrintLine(err, why.contains(QDir::toNativeSeparators(target)) ? why : target + QStringLiteral(": ") + why);
        return kFileError;
    };
    if (!file.open(target, &error))
        return fail(error);
    const qint64 start = file.size();
    if (start < 0)
        return fail(hlminid::ExportFile::OpenFailedText());
    if (start > 0 && !append)
        return fail(QStringLiteral("Die Datei enthält bereits Daten. Mit --append werden die neuen Daten angehängt; "
                                   "die Datei ist unverändert."));
    QByteArray piece = start == 0 ? hlminid::ExportHeader() : QByteArray();
    bool written = true;
    int status = lines([&](const QByteArray& line) {
        piece += line;
        if (piece.size() < kPiece)
            return true;
        written = file.append(piece, &error);
        piece.clear();
        return written;
    });
    if (status == 0 && !piece.isEmpty())
        written = file.append(piece, &error);
    if (status == 0 && written)
        return 0;
    if (!file.cutBack(start))
        error += QStringLiteral(" Die Datei konnte nicht auf ihre alte Länge gekürzt werden.");
    else if (!existed && start == 0)
        QFile::remove(target);
    if (!written)
        fail(error);
    return kFileError;
}

} // namespace

QDate ArchiveCommands::ParseDate(const QString& text)
{
    const QDate dotted = QDate::fromString(text, QStringLiteral("d.M.yyyy"));
    return dotted.isValid() ? dotted : QDate::fromString(text, Qt::ISODate);
}

QByteArray ArchiveCommands::TotalsHeader()
{
    return QByteArrayLiteral("Ident-Nummer\tName\tDatum\tF-Taste\tBenennung\tDauer\n");
}

QString ArchiveCommands::PersonLabel(const std::map<std::int32_t, QString>& names, std::int32_t ident)
{
    return archive::PersonSummaries::Label(names, ident);
}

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

int ArchiveCommands::List(const ArchiveQuery& query, std::FILE* out, std::FILE* err)
{
    archive::Archive archive;
    if (!openArchive(archive, query, err))
        return kFileError;
    if (!put(hlminid::ExportHeader(), out))
        return kFileError;
    return stream(archive, query, [&](const archive::ArchiveRecord& r) { return put(r.listLine(), out); }, err);
}

int ArchiveCommands::Totals(const ArchiveQuery& query, std::FILE* out, std::FILE* err)
{
    archive::Archive archive;
    std::map<std::int32_t, QString> names;
    if (!openWithNames(archive, query, &names, err))
        return kFileError;
    if (!put(TotalsHeader(), out))
        return kFileError;
    TotalsStream totals(names, [&](const QByteArray& line) { return put(line, out); });
    const int status = stream(archive, query, [&](const archive::ArchiveRecord& r) { return totals.add(r); }, err);
    return status == 0 && totals.finish() && std::fflush(out) == 0 ? 0 : kFileError;
}

int ArchiveCommands::Export(const ArchiveQuery& query, const QString& target, bool append, std::FILE* out,
                            std::FILE* err)
{
    archive::Archive archive;
    if (!openArchive(archive, query, err))
        return kFileError;
    int open = 0;
    const auto lines = [&](const StreamSink& sink) {
        return stream(archive, query, [&](const archive::ArchiveRecord& r) {
            if (r.open) {
                ++open;
                return true;
            }
            return sink(r.exportLine());
        }, err);
    };
    const int status = target == QLatin1String("-") ? exportToStream(lines, out) : exportToFile(lines, target, append, err);
    if (open > 0)
        PrintLine(err, QStringLiteral("hlctl: %1 Ereignis(se) laufen noch (offen) und werden erst exportiert, wenn eine "
                                      "spätere Sammlung sie beendet hat.")
                           .arg(open));
    return status;
}

QString ArchiveCommands::SummaryHeading(const QString& name, std::int32_t ident, QDate from, QDate to)
{
    return archive::PersonSummaries::Heading(name, ident, from, to);
}

int ArchiveCommands::Summary(const ArchiveQuery& query, hlminid::SummaryPeriod period, SummaryCommand::Format format,
                             std::FILE* out, std::FILE* err)
{
    using Format = SummaryCommand::Format;
    archive::Archive archive;
    std::map<std::int32_t, QString> names;
    if (!openWithNames(archive, query, &names, err))
        return kFileError;
    bool first = true;
    if (format == Format::Csv && !put(hlminid::CsvByteOrderMark(), out))
        return kFileError;
    const auto person = [&](std::int32_t ident, const archive::PersonSummary& summary) {
        const auto [from, to] = archive::PersonSummaries::Span(query.filter, summary);
        const QString heading = SummaryHeading(PersonLabel(names, ident), ident, from, to);
        if (format == Format::Csv) {
            const QByteArray block = archive::PersonSummaries::CsvBlock(heading, summary, period, first);
            first = false;
            return put(block, out);
        }
        QByteArray text = first ? QByteArray() : QByteArrayLiteral("\n");
        first = false;
        if (format == Format::Tsv) {
            std::string bytes;
            terminal::ToCp1252(heading, &bytes);
            text += QByteArray::fromStdString(bytes) + '\n';
        } else {
            text += heading.toLocal8Bit() + '\n';
        }
        text += SummaryCommand::Tables(summary.summary(period), summary.keys(), summary.states(), format);
        return put(text, out);
    };
    QString error;
    if (!archive::PersonSummaries::Each(archive, query.filter, person, &error)) {
        if (!error.isEmpty())
            PrintLine(err, QStringLiteral("hlctl: ") + error);
        return kFileError;
    }
    return std::fflush(out) == 0 ? 0 : kFileError;
}

int ArchiveCommands::SetName(const ArchiveQuery& query, const QString& ident, const QString& name, std::FILE* err)
{
    bool ok = false;
    const std::int32_t number = ident.toInt(&ok);
    archive::Archive archive;
    QString error = QStringLiteral("Archiv: \"%1\" ist keine Ident-Nummer.").arg(ident);
    if (ok && archive.open(query.folder, query.database, &error) && archive.setName(number, name, &error))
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
    for (const auto& [ident, name] : names)
        text += QByteArray::number(ident) + '\t' + name.toUtf8() + '\n';
    return write(text, out);
}

} // namespace hlctl
