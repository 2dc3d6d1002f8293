#include "tools/ArchiveCommands.h"

#include "readout/core/DataImage.h"
#include "readout/core/ExportFile.h"
#include "readout/core/ExportLines.h"
#include "readout/core/ExportTarget.h"
#include "terminal/Cp1252.h"
#include "tools/EndAtOnceOnSignal.h"
#include "tools/Output.h"
#include "tools/ReadoutCommands.h"
#include "tools/TotalsStream.h"
#include "tools/WorktimeCommands.h"
#include "archive/PersonSummaries.h"
#include "readout/core/SummaryCsv.h"
#include "spreadsheet/SummaryXlsx.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <functional>
#include <optional>

#include <map>
#include <tuple>

namespace hlctl {

namespace {

constexpr int kFileError = 2;
constexpr int kUsage = 2;
// The lines of a listing or an export are gathered into pieces of this size, each written
// at once.
constexpr qsizetype kPiece = 1 << 20;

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

bool put(const QByteArray& text, std::FILE* out) { return WriteBytes(out, text); }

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

// Where export lines go, a piece of whole lines at a time, and the run that feeds them
// there; each returns as stream() does.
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

// The archive command: its options checked, then the word after them.
int runArchive(Invocation& in)
{
    auto refuse = [&](const QString& why) {
        PrintLine(in.err, QStringLiteral("hlctl: ") + why);
        PrintLine(in.err, QStringLiteral("Hilfe: hlctl archive --help"));
        return kUsage;
    };
    ArchiveQuery query{in.value("archive"), in.value("database"), {}};
    if (query.folder.isEmpty() && query.database.isEmpty())
        return refuse(QStringLiteral("archive braucht --archive ORDNER oder --database URL"));
    for (const auto& [name, date] : {std::pair{QStringLiteral("from"), &query.filter.from},
                                     std::pair{QStringLiteral("to"), &query.filter.to}}) {
        if (!in.values.contains(name))
            continue;
        *date = ArchiveCommands::ParseDate(in.value(name));
        if (!date->isValid())
            return refuse(QStringLiteral("--%1 erwartet TT.MM.JJJJ, nicht \"%2\"").arg(name, in.value(name)));
    }
    for (const QString& ident : in.lists.value("ident")) {
        bool ok = false;
        query.filter.idents.push_back(ident.toInt(&ok));
        if (!ok)
            return refuse(QStringLiteral("--ident erwartet eine Ident-Nummer"));
    }
    // An archive folder that does not exist is not made here: a query creates nothing.
    if (query.database.isEmpty() && !QFileInfo::exists(QDir(query.folder).filePath(archive::Archive::FileName())))
        return refuse(QStringLiteral("In %1 gibt es kein Archiv (%2)")
                          .arg(QDir::toNativeSeparators(query.folder), archive::Archive::FileName()));
    const QString what = in.args.first();
    // A query may wait long on a database server, or stream millions of rows: a signal ends
    // it at once; it writes nothing but its output. An export into a file ends when done, as
    // a cut one would leave part of its lines there.
    std::optional<EndAtOnceOnSignal> endAtOnce;
    // Nor does a spreadsheet: its file is written whole at the end.
    if ((what != QLatin1String("export") || in.args.value(1) == QLatin1String("-")) && !in.values.contains("output"))
        endAtOnce.emplace();
    if (WorktimeCommands::Handles(what, in.flags))
        return WorktimeCommands::Run({query, in.args, in.values, in.flags}, in.out, in.err);
    if (what == QLatin1String("export") && in.args.size() == 2)
        return ArchiveCommands::Export(query, in.args[1], in.flag("append"), in.out, in.err);
    if (in.args.size() == 1 && what == QLatin1String("list"))
        return ArchiveCommands::List(query, in.out, in.err);
    if (in.args.size() == 1 && what == QLatin1String("totals"))
        return ArchiveCommands::Totals(query, in.out, in.err);
    if (in.args.size() == 3 && what == QLatin1String("name"))
        return ArchiveCommands::SetName(query, in.args[1], in.args[2], in.err);
    if (in.args.size() == 1 && what == QLatin1String("names"))
        return ArchiveCommands::Names(query, in.out, in.err);
    if (in.args.size() == 1 && what == QLatin1String("summary")) {
        const auto period = hlminid::PeriodFromWord(in.value("by", "day"));
        if (!period)
            return refuse(QStringLiteral("--by erwartet day, week oder month"));
        const QMap<QString, SummaryCommand::Format> formats{{"text", SummaryCommand::Format::Text},
                                                            {"tsv", SummaryCommand::Format::Tsv},
                                                            {"csv", SummaryCommand::Format::Csv}};
        const QString format = in.value("format", "text");
        // A spreadsheet is binary: it goes into a file, never to the output stream.
        if (format == QLatin1String("xlsx") && in.values.contains("output"))
            return ArchiveCommands::SummaryXlsx(query, *period, in.value("output"), in.err);
        if (format == QLatin1String("xlsx"))
            return refuse(QStringLiteral("--format xlsx braucht --output DATEI"));
        if (in.values.contains("output"))
            return refuse(QStringLiteral("--output gilt nur mit --format xlsx"));
        if (!formats.contains(format))
            return refuse(QStringLiteral("--format erwartet text, tsv, csv oder xlsx"));
        return ArchiveCommands::Summary(query, *period, formats.value(format), in.out, in.err);
    }
    return refuse(QStringLiteral("archive erwartet list, totals, summary, export ZIEL, name IDENT NAME oder names"));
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
    QByteArray piece = hlminid::ExportHeader();
    piece.reserve(kPiece + 4096);
    const int status = stream(archive, query, [&](const archive::ArchiveRecord& r) {
        r.appendListLine(&piece);
        if (piece.size() < kPiece)
            return true;
        const bool written = put(piece, out);
        piece.resize(0); // the buffer is kept
        return written;
    }, err);
    // The rows read before a failure are listed too.
    return put(piece, out) && std::fflush(out) == 0 ? status : kFileError;
}

int ArchiveCommands::Totals(const ArchiveQuery& query, std::FILE* out, std::FILE* err)
{
    archive::Archive archive;
    std::map<std::int32_t, QString> names;
    if (!openWithNames(archive, query, &names, err))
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
    const int status = stream(archive, query, [&](const archive::ArchiveRecord& r) { return totals.add(r); }, err);
    const bool finished = status == 0 && totals.finish();
    return put(piece, out) && finished && std::fflush(out) == 0 ? 0 : kFileError;
}

int ArchiveCommands::Export(const ArchiveQuery& query, const QString& target, bool append, std::FILE* out,
                            std::FILE* err)
{
    archive::Archive archive;
    if (!openArchive(archive, query, err))
        return kFileError;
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
        return status != 0 || piece.isEmpty() || sink(piece) ? status : kFileError;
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

int ArchiveCommands::SummaryXlsx(const ArchiveQuery& query, hlminid::SummaryPeriod period, const QString& output,
                                 std::FILE* err)
{
    archive::Archive archive;
    std::map<std::int32_t, QString> names;
    if (!openWithNames(archive, query, &names, err))
        return kFileError;
    spreadsheet::XlsxWorkbook book;
    bool any = false;
    const auto person = [&](std::int32_t ident, const archive::PersonSummary& summary) {
        any = true;
        const QString label = PersonLabel(names, ident);
        const auto [from, to] = archive::PersonSummaries::Span(query.filter, summary);
        const QString sheet = label == QString::number(ident) ? label : QStringLiteral("%1 %2").arg(ident).arg(label);
        spreadsheet::SummaryXlsx::Add(book, sheet, SummaryHeading(label, ident, from, to), summary.summary(period),
                                      summary.keys(), summary.states());
        return true;
    };
    QString error;
    if (!archive::PersonSummaries::Each(archive, query.filter, person, &error)) {
        if (!error.isEmpty())
            PrintLine(err, QStringLiteral("hlctl: ") + error);
        return kFileError;
    }
    if (!any)
        book.set(book.addSheet(QStringLiteral("Auswertung")), 0, 0,
                 spreadsheet::XlsxCell::Text(QStringLiteral("Keine Arbeitszeit in der Auswahl.")));
    if (book.save(output, &error))
        return 0;
    PrintLine(err, QStringLiteral("hlctl: ") + error);
    return kFileError;
}

int ArchiveCommands::SetName(const ArchiveQuery& query, const QString& ident, const QString& name, std::FILE* err)
{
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
    for (const auto& [ident, name] : names)
        text += QByteArray::number(ident) + '\t' + name.toUtf8() + '\n';
    return write(text, out);
}

std::vector<Command> ArchiveCommands::Rows()
{
    return {
        {.name = "archive",
         .arguments = "--archive ORDNER [--database URL] list|totals|summary|export ZIEL\n        "
                      "[--from DATUM] [--to DATUM] [--ident N]... [--append]\n        "
                      "[--by day|week|month] [--format text|tsv|csv|xlsx] [--output DATEI]\n        "
                      "| name IDENT NAME | names\n        "
                      "| plan IDENT --from DATUM \"Mo-Do=8:00 Fr=6:00\" [--remove] | plans\n        "
                      "| holiday land KÜRZEL | holiday add DATUM NAME | holiday remove DATUM\n        "
                      "| holidays | absence IDENT DATUM[..DATUM] Urlaub|Krank [--remove]\n        "
                      "| absences | balance IDENT [--from DATUM [--] [-]H:MM] | office [NAME]\n        "
                      "| summary --soll | check | timesheet --month MM.JJJJ DATEI.pdf",
         .summary = "das Archiv abfragen, tabulatorgetrennt: list alle Zeilen wie der\nASCII-Export, totals Zeit je Tag "
                    "und Taste, summary Arbeitszeit\nje Person wie bei summary, export die Zeilen von list nach "
                    "ZIEL\n(- : Standardausgabe); name gibt einer\nIdent-Nummer einen Namen (\"\": keinen), names "
                    "listet sie;\nSollzeit: plan setzt den Wochenplan einer Person ab --from, holiday\ndas Bundesland "
                    "und Betriebsfeiertage, absence Urlaub und Krank,\nbalance den Anfangssaldo, office den Namen des "
                    "Büros (ein negativer Saldo nach --:\nbalance 7 --from 01.01.2026 -- -4:15); summary\n--soll zeigt "
                    "Ist, Soll, Differenz und Saldo, check die Tage, die\ngeprüft werden müssen (Ende-Status 1, wenn es "
                    "welche gibt),\ntimesheet schreibt die Stundenzettel eines Monats als PDF",
         .manual = "das Archiv abfragen, tabulatorgetrennt: list alle Zeilen im Format des ASCII-Exports, totals die "
                   "Zeit je Terminal, Tag und Taste, export die Zeilen von list nach ZIEL. DATUM als TT.MM.JJJJ oder "
                   "JJJJ-MM-TT, beide Grenzen einschließlich. Ein bei der Auslesung noch laufendes Ereignis steht als "
                   "\"offen\" im Archiv, bis die nächste Sammlung des Terminals es beendet; erst dann wird es "
                   "exportiert. summary: die Arbeitszeit aller Auslesungen wie summary, eine Tabelle je Person mit "
                   "Name, Ident-Nummer und Zeitraum; jede Zeile zählt einmal, aus welcher Auslesung sie auch kam. "
                   "name IDENT NAME setzt den Namen einer Ident-Nummer (der Person oder des Orts; leer: entfernen), "
                   "names gibt alle Namen aus. Sollzeit: plan setzt den Wochenplan einer Person ab --from (spätere Pläne "
                   "ändern frühere Monate nicht), holiday das Bundesland und Betriebsfeiertage, absence Urlaub und "
                   "Krank (die Sollzeit zählt als gearbeitet), balance den Anfangssaldo, office den Namen des Büros "
                   "auf dem Stundenzettel; summary --soll zeigt Ist, Soll, Differenz und Saldo, check die Tage, die "
                   "geprüft werden müssen (Ende-Status 1, wenn es welche gibt), timesheet schreibt die "
                   "Stundenzettel eines Monats als PDF.",
         .minArgs = 1,
         .maxArgs = 4,
         .argumentsError = "archive erwartet list, totals, summary, export ZIEL, name IDENT NAME, names oder einen "
                           "Befehl der Sollzeit (hlctl archive --help)",
         .flags = {{.name = "archive", .help = "Archivordner", .valueName = "ORDNER"},
                   {.name = "database", .help = "PostgreSQL statt SQLite (wie bei collect)", .valueName = "URL"},
                   {.name = "from",
                    .help = "ab diesem Tag (TT.MM.JJJJ oder JJJJ-MM-TT); plan,\nbalance: der Tag, ab dem es gilt",
                    .valueName = "DATUM"},
                   {.name = "to", .help = "bis zu diesem Tag einschließlich", .valueName = "DATUM"},
                   {.name = "ident", .help = "nur dieses Terminal (mehrmals: diese Terminals)", .valueName = "N"},
                   {.name = "append", .help = "export: an eine Datei, die schon Daten enthält, anhängen"},
                   {.name = "by", .help = "summary: day (Tag, Vorgabe), week, month", .valueName = "ZEITRAUM"},
                   {.name = "format",
                    .help = "summary: text (Vorgabe), tsv, csv (UTF-8 mit BOM,\nSemikolons, Stunden mit Dezimalkomma), "
                            "xlsx (mit --output)",
                    .valueName = "FORMAT"},
                   {.name = "output",
                    .help = "summary --format xlsx: die Tabellenkalkulation in diese\nDatei (je Person ein Blatt)",
                    .valueName = "DATEI"},
                   {.name = "soll", .help = WorktimeCommands::Options()[0].help},
                   {.name = "month",
                    .help = WorktimeCommands::Options()[1].help,
                    .valueName = WorktimeCommands::Options()[1].valueName},
                   {.name = "remove", .help = WorktimeCommands::Options()[2].help}},
         .run = runArchive},
    };
}

} // namespace hlctl
