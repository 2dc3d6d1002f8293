#include "tools/ArchiveCommands.h"

#include "readout/core/DataImage.h"
#include "readout/core/ExportFile.h"
#include "readout/core/ExportLines.h"
#include "readout/core/ExportTarget.h"
#include "terminal/Cp1252.h"
#include "tools/Output.h"
#include "tools/ReadoutCommands.h"
#include "tools/TotalsStream.h"
#include "archive/PersonSummary.h"
#include "spreadsheet/SummaryXlsx.h"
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
    const auto name = names.find(ident);
    return name != names.end() ? name->second : QString::number(ident);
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
    return QStringLiteral("%1 (Ident-Nummer %2), %3 bis %4")
        .arg(name)
        .arg(ident)
        .arg(from.toString(QStringLiteral("dd.MM.yyyy")), to.toString(QStringLiteral("dd.MM.yyyy")));
}

int ArchiveCommands::Summary(const ArchiveQuery& query, hlminid::SummaryPeriod period, SummaryCommand::Format format,
                             std::FILE* out, std::FILE* err)
{
    using Format = SummaryCommand::Format;
    archive::Archive archive;
    std::map<std::int32_t, QString> names;
    if (!openWithNames(archive, query, &names, err))
        return kFileError;
    // An event begun the evening before the first day may run into it.
    ArchiveQuery widened = query;
    if (query.filter.from.isValid())
        widened.filter.from = query.filter.from.addDays(-1);
    std::optional<archive::PersonSummary> person;
    std::int32_t ident = 0;
    bool first = true;
    if (format == Format::Csv && !put(QByteArrayLiteral("\xEF\xBB\xBF"), out))
        return kFileError;
    const auto flush = [&] {
        if (!person || person->empty())
            return true;
        const QString heading =
            SummaryHeading(PersonLabel(names, ident), ident, query.filter.from.isValid() ? query.filter.from : person->firstDay(),
                           query.filter.to.isValid() ? query.filter.to : person->lastDay());
        QByteArray text = first ? QByteArray() : QByteArrayLiteral("\n");
        first = false;
        if (format == Format::Tsv) {
            std::string bytes;
            terminal::ToCp1252(heading, &bytes);
            text += QByteArray::fromStdString(bytes) + '\n';
        } else {
            text += (format == Format::Csv ? heading.toUtf8() + "\r" : heading.toLocal8Bit()) + '\n';
        }
        text += SummaryCommand::Tables(person->summary(period), person->keys(), person->states(), format);
        return put(text, out);
    };
    const int status = stream(archive, widened, [&](const archive::ArchiveRecord& r) {
        if (!person || r.ident != ident) {
            if (!flush())
                return false;
            person.emplace(query.filter.from, query.filter.to);
            ident = r.ident;
        }
        person->add(r);
        return true;
    }, err);
    return status == 0 && flush() && std::fflush(out) == 0 ? 0 : kFileError;
}

int ArchiveCommands::SummaryXlsx(const ArchiveQuery& query, hlminid::SummaryPeriod period, const QString& output,
                                 std::FILE* err)
{
    archive::Archive archive;
    std::map<std::int32_t, QString> names;
    if (!openWithNames(archive, query, &names, err))
        return kFileError;
    // An event begun the evening before the first day may run into it.
    ArchiveQuery widened = query;
    if (query.filter.from.isValid())
        widened.filter.from = query.filter.from.addDays(-1);
    spreadsheet::XlsxWorkbook book;
    std::optional<archive::PersonSummary> person;
    std::int32_t ident = 0;
    bool any = false;
    const auto flush = [&] {
        if (!person || person->empty())
            return;
        any = true;
        const QString label = PersonLabel(names, ident);
        const QString heading =
            SummaryHeading(label, ident, query.filter.from.isValid() ? query.filter.from : person->firstDay(),
                           query.filter.to.isValid() ? query.filter.to : person->lastDay());
        const QString sheet = label == QString::number(ident) ? label : QStringLiteral("%1 %2").arg(ident).arg(label);
        spreadsheet::SummaryXlsx::Add(book, sheet, heading, person->summary(period), person->keys(), person->states());
    };
    const int status = stream(archive, widened, [&](const archive::ArchiveRecord& r) {
        if (!person || r.ident != ident) {
            flush();
            person.emplace(query.filter.from, query.filter.to);
            ident = r.ident;
        }
        person->add(r);
        return true;
    }, err);
    if (status != 0)
        return status;
    flush();
    if (!any)
        book.set(book.addSheet(QStringLiteral("Auswertung")), 0, 0,
                 spreadsheet::XlsxCell::Text(QStringLiteral("Keine Arbeitszeit in der Auswahl.")));
    QString error;
    if (book.save(output, &error))
        return 0;
    PrintLine(err, QStringLiteral("hlctl: ") + error);
    return kFileError;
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
