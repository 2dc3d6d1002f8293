/*
 * Holds an opened archive with its persons and names, and turns the current selection into what
 * the window or a file gets: the evaluation table, CSV bytes, an xlsx workbook or a monthly
 * timesheet. open() and refresh() read into locals first and move them into the members only when
 * every read succeeded, so a failure leaves the document as it was. setSelection() and refresh()
 * notify the views. Each output checks that an archive is open, builds an archive::ArchiveFilter
 * from the selection and passes names_ and today_ on to the reports.
 */
#include "archivewindow/ArchiveDocument.h"

#include "base/AtomicFile.h"
#include "reports/ArchiveCsv.h"
#include "spreadsheet/SummaryWorkbook.h"
#include "spreadsheet/XlsxWorkbook.h"
#include "timesheet/MonthTimesheet.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <map>
#include <set>

namespace archivewindow {

QString ArchiveLocation::recentEntry() const
{
    if (!isServer())
        return QDir::cleanPath(folder);
    QUrl url(address, QUrl::StrictMode);
    url.setPassword(QString());
    return url.isValid() ? url.toString(QUrl::FullyEncoded) : address;
}

bool ArchiveLocation::IsArchiveEntry(const QString& entry)
{
    // A folder that no longer exists is not a directory, so its entry gives false as well.
    return entry.startsWith(QLatin1String("postgresql://")) || entry.startsWith(QLatin1String("postgres://")) ||
           QFileInfo(entry).isDir();
}

ArchiveLocation ArchiveLocation::FromRecentEntry(const QString& entry)
{
    ArchiveLocation location;
    // Only "://" decides: any entry containing it becomes a server address, and the password stays
    // empty.
    if (entry.contains(QLatin1String("://")))
        location.address = entry;
    else
        location.folder = entry;
    return location;
}

QString ArchiveLocation::database() const
{
    if (!isServer() || password.isEmpty())
        return address;
    // The password is set in decoded form, so FullyEncoded percent-encodes it, e.g. "p@ss" becomes
    // "p%40ss" and cannot break the address.
    QUrl url(address, QUrl::StrictMode);
    url.setPassword(password, QUrl::DecodedMode);
    return url.toString(QUrl::FullyEncoded);
}

ArchiveDocument::ArchiveDocument(QObject* parent) : Document(parent) {}

ArchiveDocument::~ArchiveDocument() = default;

bool ArchiveDocument::onNewDocument() { return false; }

bool ArchiveDocument::loadFile(const QString&, QString* error)
{
    *error = QStringLiteral("Ein Archiv wird mit \"Archiv öffnen…\" geöffnet.");
    return false;
}

bool ArchiveDocument::HoldsArchive(const QString& folder)
{
    // True only when the archive's file exists as a regular file in `folder`.
    return QFileInfo(QDir(folder).filePath(archive::Archive::FileName())).isFile();
}

bool ArchiveDocument::open(const ArchiveLocation& location, QString* error)
{
    auto archive = std::make_unique<archive::Archive>();
    std::vector<archive::PersonEntry> persons;
    std::map<std::int32_t, QString> names;
    // On failure the new Archive is destroyed with its unique_ptr, and archive_ still holds the
    // previous one.
    if (!archive->open(location.folder, location.database(), error) ||
        !archive::ArchivePersons::Read(*archive, &persons, error) || !archive->names(&names, error))
        return false;
    archive_ = std::move(archive);
    persons_ = std::move(persons);
    names_ = std::move(names);
    location_ = location;
    setTitle(location.isServer() ? QStringLiteral("Archiv %1").arg(location.recentEntry())
                                 : QStringLiteral("Archiv %1").arg(QDir::toNativeSeparators(location.recentEntry())));
    return true;
}

bool ArchiveDocument::refresh(QString* error)
{
    std::vector<archive::PersonEntry> persons;
    std::map<std::int32_t, QString> names;
    if (!archive_ || !archive::ArchivePersons::Read(*archive_, &persons, error) || !archive_->names(&names, error))
        return false;
    persons_ = std::move(persons);
    names_ = std::move(names);
    updateAllViews();
    return true;
}

bool ArchiveDocument::setName(std::int32_t ident, const QString& name, QString* error)
{
    // After the store, persons and names are read again so the list shows the change. If that read
    // fails, the name is stored but false is returned.
    if (!archive_ || !archive_->setName(ident, name, error))
        return false;
    return refresh(error);
}

void ArchiveDocument::setSelection(const Selection& selection)
{
    // An equal selection does not redraw the views.
    if (selection == selection_)
        return;
    selection_ = selection;
    updateAllViews();
}

archive::ArchiveFilter ArchiveDocument::filter() const
{
    archive::ArchiveFilter filter;
    filter.from = selection_.from;
    filter.to = selection_.to;
    filter.ident = selection_.ident;
    return filter;
}

std::pair<QDate, QDate> ArchiveDocument::QuickDays(QuickPeriod choice, QDate today)
{
    // dayOfWeek runs from 1 (Monday) to 7 (Sunday), so a Wednesday (3) gives today minus 2 days.
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    const QDate firstOfMonth(today.year(), today.month(), 1);
    switch (choice) {
    case QuickPeriod::ThisWeek:
        return {monday, monday.addDays(6)};
    case QuickPeriod::LastWeek:
        return {monday.addDays(-7), monday.addDays(-1)};
    case QuickPeriod::ThisMonth:
        // The day before the next month's first, so months of 28 to 31 days all end correctly.
        return {firstOfMonth, firstOfMonth.addMonths(1).addDays(-1)};
    case QuickPeriod::LastMonth:
        return {firstOfMonth.addMonths(-1), firstOfMonth.addDays(-1)};
    case QuickPeriod::ThisYear:
        break;
    }
    // ThisYear, and any value outside the enum, give the whole calendar year.
    return {QDate(today.year(), 1, 1), QDate(today.year(), 12, 31)};
}

bool ArchiveDocument::evaluate(ArchiveEvaluation* evaluation, QString* error)
{
    if (!archive_) {
        *error = QStringLiteral("Kein Archiv geöffnet.");
        return false;
    }
    ArchiveEvaluation result;
    if (!reports::ArchiveTable::Make(*archive_, filter(), selection_.period, names_, today_(), &result, error))
        return false;
    result.cells = result.table.cells();
    result.roundingNote = result.table.roundingNote();
    // The leading empty entry stands for the header row, so flags[i] belongs to cells[i].
    result.flags = {QString()};
    for (const reports::Row& row : result.table.rows)
        result.flags << row.reasons.join(QLatin1Char('\n'));
    *evaluation = std::move(result);
    return true;
}

bool ArchiveDocument::csv(QByteArray* bytes, QString* error)
{
    if (!archive_) {
        *error = QStringLiteral("Kein Archiv geöffnet.");
        return false;
    }
    QByteArray text;
    // Collects every piece in memory and never stops the writer.
    const auto write = [&](const QByteArray& piece) {
        text += piece;
        return true;
    };
    if (!reports::ArchiveCsv::Write(*archive_, filter(), names_, selection_.period, write, error))
        return false;
    *bytes = std::move(text);
    return true;
}

bool ArchiveDocument::xlsx(const QString& path, QString* error)
{
    if (!archive_) {
        *error = QStringLiteral("Kein Archiv geöffnet.");
        return false;
    }
    return spreadsheet::SummaryWorkbook::Write(*archive_, filter(), names_, selection_.period, path, error);
}

bool ArchiveDocument::timesheet(QDate month, std::optional<std::int32_t> ident, const QString& path, QString* error)
{
    if (!archive_) {
        *error = QStringLiteral("Kein Archiv geöffnet.");
        return false;
    }
    // An empty list means every ident.
    return timesheet::MonthTimesheet::Write(*archive_, names_, month, ident ? std::vector{*ident} : std::vector<std::int32_t>{},
                                            path, today_(), error);
}

bool ArchiveDocument::saveFile(const QString& path, QString* error)
{
    // The file extension alone decides. CSV is built in memory first and then written through
    // AtomicFile in one step.
    if (spreadsheet::XlsxWorkbook::IsWorkbookPath(path))
        return xlsx(path, error);
    QByteArray bytes;
    return csv(&bytes, error) && base::AtomicFile::Write(path, bytes, error);
}

} // namespace archivewindow
