#include "tools/ArchiveCommands.h"

#include "readout/core/DataImage.h"
#include "readout/core/ExportLines.h"
#include "terminal/Cp1252.h"
#include "tools/Output.h"
#include "tools/ReadoutCommands.h"

#include <map>
#include <tuple>

namespace hlctl {

namespace {

constexpr int kFileError = 2;

bool load(const ArchiveQuery& query, std::vector<archive::ArchiveRecord>* records, std::FILE* err)
{
    archive::Archive archive;
    QString error;
    if (archive.open(query.folder, query.database, &error) && archive.select(query.filter, records, &error))
        return true;
    PrintLine(err, QStringLiteral("hlctl: ") + error);
    return false;
}

bool loadNames(const ArchiveQuery& query, std::map<std::int32_t, QString>* names, std::FILE* err)
{
    archive::Archive archive;
    QString error;
    if (archive.open(query.folder, query.database, &error) && archive.names(names, &error))
        return true;
    PrintLine(err, QStringLiteral("hlctl: ") + error);
    return false;
}

// The lines of `records` as the export has them (open rows left out, counted in *open) or,
// for a listing, every row (an open one with "offen" for its duration).
QByteArray exportRows(const std::vector<archive::ArchiveRecord>& records, int* open = nullptr)
{
    QByteArray rows;
    for (const archive::ArchiveRecord& r : records) {
        if (!open)
            rows += r.listLine();
        else if (r.open)
            ++*open;
        else
            rows += r.exportLine();
    }
    return rows;
}

int write(const QByteArray& text, std::FILE* out)
{
    const bool written =
        std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), out) == static_cast<std::size_t>(text.size());
    return written && std::fflush(out) == 0 ? 0 : kFileError;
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
    // (ident, day, key) -> the day's text, the key's name (as it was last), the seconds.
    struct Total {
        QByteArray day;
        QString name;
        std::uint64_t seconds = 0;
        bool open = false; // an event of it still runs: the total is not final
    };
    std::map<std::tuple<std::int32_t, QString, int>, Total> totals;
    for (const archive::ArchiveRecord& r : records) {
        if (r.code < 1 || r.code > 20)
            continue;
        Total& total = totals[{r.ident, r.start.left(10), r.code}];
        total.day = r.dayText();
        total.name = r.name;
        total.seconds += r.duration;
        total.open = total.open || r.open;
    }
    QByteArray lines;
    for (const auto& [key, total] : totals) {
        const auto& [ident, day, code] = key;
        std::string name;
        terminal::ToCp1252(total.name, &name);
        lines += QByteArray::number(ident).rightJustified(8, ' ') + '\t' + PersonLabel(names, ident).toUtf8() + '\t' + total.day + '\t' +
                 hlminid::FKeyLabels(code - 1).toLatin1() + '\t' + QByteArray::fromStdString(name) + '\t' +
                 hlminid::DataImage::FormatDuration(total.seconds).toLatin1() +
                 (total.open ? QByteArray(" + ") + archive::kOpenText : QByteArray()) + '\n';
    }
    return lines;
}

int ArchiveCommands::List(const ArchiveQuery& query, std::FILE* out, std::FILE* err)
{
    std::vector<archive::ArchiveRecord> records;
    if (!load(query, &records, err))
        return kFileError;
    return write(hlminid::ExportHeader() + exportRows(records), out);
}

int ArchiveCommands::Totals(const ArchiveQuery& query, std::FILE* out, std::FILE* err)
{
    std::vector<archive::ArchiveRecord> records;
    std::map<std::int32_t, QString> names;
    if (!load(query, &records, err) || !loadNames(query, &names, err))
        return kFileError;
    return write(TotalsHeader() + TotalsLines(records, names), out);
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

int ArchiveCommands::Export(const ArchiveQuery& query, const QString& target, bool append, std::FILE* out,
                            std::FILE* err)
{
    std::vector<archive::ArchiveRecord> records;
    if (!load(query, &records, err))
        return kFileError;
    int open = 0;
    const QByteArray rows = exportRows(records, &open);
    if (open > 0)
        PrintLine(err, QStringLiteral("hlctl: %1 Ereignis(se) laufen noch (offen) und werden erst exportiert, wenn eine "
                                      "spätere Sammlung sie beendet hat.")
                           .arg(open));
    return ReadoutCommands::WriteExport(rows, target, append, out, err);
}

} // namespace hlctl
