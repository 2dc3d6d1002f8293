#include "archivewindow/ArchiveDocument.h"

#include "archive/PersonLabel.h"
#include "archive/PersonSummaries.h"
#include "archivewindow/TargetColumns.h"
#include "spreadsheet/SummaryXlsx.h"
#include "spreadsheet/XlsxWorkbook.h"
#include "records/SummaryCsv.h"
#include "base/AtomicFile.h"
#include "timesheet/MonthTimesheet.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <map>
#include <set>

namespace archivewindow {

namespace {

// One person's sums as the table of all persons takes them.
struct PersonSums {
    std::int32_t ident;
    QString label;
    records::TimeSummary summary;
};

QStringList durationCells(const records::SummaryRow& row, const std::vector<records::KeyColumn>& keys)
{
    QStringList cells;
    for (const records::KeyColumn& key : keys)
        cells << records::FormatHoursMinutes(row.keySeconds[static_cast<std::size_t>(key.code - 1)]);
    cells << records::FormatHoursMinutes(row.seconds);
    return cells;
}

} // namespace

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
    return entry.startsWith(QLatin1String("postgresql://")) || entry.startsWith(QLatin1String("postgres://")) ||
           QFileInfo(entry).isDir();
}

ArchiveLocation ArchiveLocation::FromRecentEntry(const QString& entry)
{
    ArchiveLocation location;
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

bool ArchiveDocument::open(const ArchiveLocation& location, QString* error)
{
    auto archive = std::make_unique<archive::Archive>();
    std::vector<archive::PersonEntry> persons;
    std::map<std::int32_t, QString> names;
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
    if (!archive_ || !archive_->setName(ident, name, error))
        return false;
    return refresh(error);
}

void ArchiveDocument::setSelection(const Selection& selection)
{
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
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    const QDate firstOfMonth(today.year(), today.month(), 1);
    switch (choice) {
    case QuickPeriod::ThisWeek:
        return {monday, monday.addDays(6)};
    case QuickPeriod::LastWeek:
        return {monday.addDays(-7), monday.addDays(-1)};
    case QuickPeriod::ThisMonth:
        return {firstOfMonth, firstOfMonth.addMonths(1).addDays(-1)};
    case QuickPeriod::LastMonth:
        return {firstOfMonth.addMonths(-1), firstOfMonth.addDays(-1)};
    case QuickPeriod::ThisYear:
        break;
    }
    return {QDate(today.year(), 1, 1), QDate(today.year(), 12, 31)};
}

bool ArchiveDocument::evaluate(ArchiveEvaluation* evaluation, QString* error)
{
    ArchiveEvaluation result;
    const QString span = QStringLiteral("%1 bis %2").arg(selection_.from.toString(QStringLiteral("dd.MM.yyyy")),
                                                          selection_.to.toString(QStringLiteral("dd.MM.yyyy")));
    const QString per = records::PeriodName(selection_.period);
    if (!archive_) {
        *error = QStringLiteral("Kein Archiv geöffnet.");
        return false;
    }
    if (selection_.ident) {
        const std::int32_t ident = *selection_.ident;
        std::optional<records::TimeSummary> summary;
        records::StateColumns states = records::StateColumns::Left;
        const auto visit = [&](std::int32_t, const archive::PersonSummary& person) {
            summary = person.summary(selection_.period);
            result.keys = person.keys();
            states = person.states();
        };
        TargetColumns target(today_());
        if (!target.load(*archive_, filter(), selection_.period, visit, error))
            return false;
        result.heading = QStringLiteral("Auswertung je %1: %2, %3")
                             .arg(per, archive::PersonLabel::Of(names_, ident), span);
        if (summary)
            result.chart = *summary;
        const records::SummaryTable table(result.chart, result.keys, records::DurationStyle::HoursMinutes, states);
        result.cells = table.cells();
        result.roundingNote = table.roundingNote();
        if (target.rounded())
            result.roundingNote = records::SummaryTable::RoundingNoteText();
        // The Auswertung's rows (a row per chart row, then "Summe"), with the periods that owe
        // or credit time without a row between them, so the rows add up to the sums.
        const std::vector<QStringList> shown = std::move(result.cells);
        const auto blank = [&](QDate start) {
            QStringList row{records::PeriodLabel(start, selection_.period)};
            for (qsizetype c = 1; c < shown.front().size(); ++c)
                row << QString();
            return row;
        };
        const std::vector<records::SummaryRow>& rows = result.chart.rows();
        const std::vector<QDate> owed = target.starts(ident);
        result.cells = {shown.front() + TargetColumns::Header()};
        result.flags = {QString()};
        auto next = owed.begin();
        std::size_t r = 1;
        const auto add = [&](QStringList row, QDate start) {
            result.cells.push_back(row + target.cells(ident, start));
            result.flags.push_back(target.reasons(ident, start).join(QLatin1Char('\n')));
        };
        for (const records::SummaryRow& row : rows) {
            for (; next != owed.end() && *next < row.start; ++next)
                add(blank(*next), *next);
            if (next != owed.end() && *next == row.start)
                ++next;
            add(shown[r++], row.start);
        }
        for (; next != owed.end(); ++next)
            add(blank(*next), *next);
        for (; r < shown.size(); ++r) {
            const bool sums = shown[r].front() == QLatin1String("Summe");
            result.cells.push_back(shown[r] + (sums ? target.totals(ident) : QStringList{QString(), QString(), QString(), QString()}));
            result.flags.emplace_back();
        }
    } else {
        std::vector<PersonSums> persons;
        std::map<int, QString> keyNames;
        std::vector<records::DayAmount> all; // the key seconds of every person, per period
        const auto visit = [&](std::int32_t ident, const archive::PersonSummary& person) {
            persons.push_back({ident, archive::PersonLabel::Of(names_, ident), person.summary(selection_.period)});
            for (const records::KeyColumn& key : person.keys())
                keyNames.emplace(key.code, key.name);
            for (const records::SummaryRow& row : persons.back().summary.rows())
                for (int code = 1; code <= 20; ++code)
                    if (const std::uint64_t seconds = row.keySeconds[static_cast<std::size_t>(code - 1)]; seconds > 0)
                        all.push_back({row.start, code, seconds});
        };
        TargetColumns target(today_());
        if (!target.load(*archive_, filter(), selection_.period, visit, error))
            return false;
        if (target.rounded())
            result.roundingNote = records::SummaryTable::RoundingNoteText();
        result.heading = QStringLiteral("Auswertung je %1: alle Personen, %2").arg(per, span);
        result.chart = records::TimeSummary::FromDayAmounts(all, selection_.period);
        for (const auto& [code, name] : keyNames)
            result.keys.push_back({code, name});
        const records::SummaryTable labels(result.chart, result.keys, records::DurationStyle::HoursMinutes, records::StateColumns::Left);
        const QStringList header = labels.cells().front();
        result.cells.push_back(QStringList{header.front(), QStringLiteral("Person")} + header.mid(1) +
                               TargetColumns::Header());
        result.flags.emplace_back();
        // The periods in time order, in each the persons in ident order: a person's row where
        // the Auswertung has one, or where the person owes or is credited time without one, so
        // that a person's rows add up to the person's "Summe".
        std::set<QDate> periods;
        std::map<std::int32_t, std::set<QDate>> owed;
        for (const PersonSums& person : persons) {
            for (const records::SummaryRow& row : person.summary.rows())
                periods.insert(row.start);
            for (const QDate& start : target.starts(person.ident)) {
                periods.insert(start);
                owed[person.ident].insert(start);
            }
        }
        const QStringList noDurations(static_cast<qsizetype>(result.keys.size()) + 1, QString());
        for (const QDate& start : periods) {
            for (const PersonSums& person : persons) {
                const std::vector<records::SummaryRow>& rows = person.summary.rows();
                const auto row = std::find_if(rows.begin(), rows.end(), [&](const records::SummaryRow& r) { return r.start == start; });
                if (row == rows.end() && !owed[person.ident].count(start))
                    continue;
                result.cells.push_back(QStringList{records::PeriodLabel(start, selection_.period), person.label} +
                                       (row != rows.end() ? durationCells(*row, result.keys) : noDurations) +
                                       target.cells(person.ident, start));
                result.flags.push_back(target.reasons(person.ident, start).join(QLatin1Char('\n')));
            }
        }
        for (const PersonSums& person : persons)
            result.cells.push_back(QStringList{QStringLiteral("Summe"), person.label} +
                                   durationCells(person.summary.totals(), result.keys) + target.totals(person.ident));
        result.cells.push_back(QStringList{QStringLiteral("Summe"), QStringLiteral("alle")} +
                               durationCells(result.chart.totals(), result.keys) + target.allTotals());
        result.flags.resize(result.cells.size());
    }
    const QStringList& header = result.cells.front();
    const qsizetype first = selection_.ident ? 1 : 2;
    result.keyLabels = header.mid(first, static_cast<qsizetype>(result.keys.size()));
    *evaluation = std::move(result);
    return true;
}

bool ArchiveDocument::csv(QByteArray* bytes, QString* error)
{
    if (!archive_) {
        *error = QStringLiteral("Kein Archiv geöffnet.");
        return false;
    }
    QByteArray text = records::CsvByteOrderMark();
    bool first = true;
    const archive::ArchiveFilter days = filter();
    const auto visit = [&](std::int32_t ident, const archive::PersonSummary& person) {
        const auto [from, to] = archive::PersonSummaries::Span(days, person);
        text += archive::PersonSummaries::CsvBlock(
            archive::PersonSummaries::Heading(archive::PersonLabel::Of(names_, ident), ident, from, to), person,
            selection_.period, first);
        first = false;
        return true;
    };
    if (!archive::PersonSummaries::Each(*archive_, days, visit, error))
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
    spreadsheet::XlsxWorkbook book;
    bool any = false;
    const archive::ArchiveFilter days = filter();
    const auto visit = [&](std::int32_t ident, const archive::PersonSummary& person) {
        const auto [from, to] = archive::PersonSummaries::Span(days, person);
        const QString label = archive::PersonLabel::Of(names_, ident);
        spreadsheet::SummaryXlsx::Add(book, label, archive::PersonSummaries::Heading(label, ident, from, to),
                                      person.summary(selection_.period), person.keys(), person.states());
        any = true;
        return true;
    };
    if (!archive::PersonSummaries::Each(*archive_, days, visit, error))
        return false;
    if (!any) {
        *error = QStringLiteral("Im gewählten Zeitraum hat keine Person Daten; keine Datei geschrieben.");
        return false;
    }
    return book.save(path, error);
}

bool ArchiveDocument::timesheet(QDate month, std::optional<std::int32_t> ident, const QString& path, QString* error)
{
    if (!archive_) {
        *error = QStringLiteral("Kein Archiv geöffnet.");
        return false;
    }
    return timesheet::MonthTimesheet::Write(*archive_, names_, month, ident ? std::vector{*ident} : std::vector<std::int32_t>{},
                                            path, today_(), error);
}

bool ArchiveDocument::saveFile(const QString& path, QString* error)
{
    if (spreadsheet::XlsxWorkbook::IsWorkbookPath(path))
        return xlsx(path, error);
    QByteArray bytes;
    return csv(&bytes, error) && base::AtomicFile::Write(path, bytes, error);
}

} // namespace archivewindow
