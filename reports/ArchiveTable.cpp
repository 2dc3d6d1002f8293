/*
 * Builds the archive report for one person (onePerson) or for every person (allPersons). Both read
 * the archive once through TargetColumns::load, which hands each person's summary to a visitor and
 * keeps the target figures. They then lay out rows of Cells: key cells come from
 * TargetColumns::keyCells where it has them, and extra rows cover periods that only owe or credit
 * time. Sum rows are built with Cell::operator+=, so they add the shown units. Make fills the
 * heading and key labels, and copies into *report only on success.
 */
#include "reports/ArchiveTable.h"

#include "archive/PersonLabel.h"
#include "archive/PersonSummaries.h"
#include "reports/SummaryTable.h"
#include "reports/TargetColumns.h"

#include <algorithm>
#include <set>

namespace reports {

namespace {

// Every duration cell of both tables uses the "h:mm" style.
constexpr records::DurationStyle kStyle = records::DurationStyle::HoursMinutes;

// The column of a table per day that says why the day owes or credits what it does.
const QString kWhy = QStringLiteral("Vermerk");

// One person's sums as the table of all persons takes them.
struct PersonSums {
    std::int32_t ident;
    QString label;
    records::TimeSummary summary;
};

// The "Vermerk" of a day: its reason, or nothing.
Cell why(const TargetColumns& target, std::int32_t ident, QDate day)
{
    const QString text = target.why(ident, day);
    return text.isEmpty() ? Cell() : Cell::Text(text);
}

// Whether key cells (their total last) hold any time.
bool holdsTime(const std::vector<Cell>& keys) { return !keys.empty() && keys.back().seconds != 0; }

void append(std::vector<Cell>& cells, const std::vector<Cell>& more) { cells.insert(cells.end(), more.begin(), more.end()); }

// sums must have at least as many cells as row. Empty and Text cells in row add nothing, because
// operator+= skips them.
void addUp(std::vector<Cell>& sums, const std::vector<Cell>& row)
{
    for (std::size_t c = 0; c < row.size(); ++c)
        sums[c] += row[c];
}

bool onePerson(archive::Archive& archive, const archive::ArchiveFilter& filter, records::SummaryPeriod by,
               QDate today, ArchiveReport* result, QString* error)
{
    // Make calls this only when filter.ident is set.
    const std::int32_t ident = *filter.ident;
    records::StateColumns states = records::StateColumns::Left;
    bool any = false;
    // If the visitor runs more than once, the last person's chart, keys and states remain.
    const auto visit = [&](std::int32_t, const archive::PersonSummary& person) {
        result->chart = person.summary(by);
        result->keys = person.keys();
        states = person.states();
        any = true;
    };
    TargetColumns target(today);
    if (!target.load(archive, filter, by, visit, error))
        return false;
    // When no person was visited, the chart is an empty summary rather than whatever result held.
    if (!any)
        result->chart = records::TimeSummary();
    const SummaryTable summary(result->chart, result->keys, kStyle, states);
    const Table& shown = summary.table();
    Table& table = result->table;
    table.columns = shown.columns + TargetColumns::Header();
    if (by == records::SummaryPeriod::Day)
        table.columns << kWhy;
    table.period = by;
    table.rounded = target.rounded();
    // The Auswertung's rows (a row per chart row, then "Summe"), with the periods that owe
    // or credit time without a row between them, so the rows add up to the sums. Their key
    // columns as the days show them, so that they add up to Ist.
    const auto add = [&](Row row, bool ofAuswertung) {
        // The Sum row takes the person's key totals, and a period row takes the key cells of its
        // own start.
        std::vector<Cell> keys =
            row.kind == RowKind::Sum ? target.keyTotals(ident, result->keys) : target.keyCells(ident, row.start, result->keys);
        // With keys cleared, the copy below writes nothing, and the blank row's key cells stay
        // Empty.
        if (!ofAuswertung && !holdsTime(keys))
            keys.clear(); // a period that only owes or credits keeps its key columns empty
        // Overwrites the cells after the label. keys must not be longer than the row's cells after
        // the first.
        std::copy(keys.begin(), keys.end(), row.cells.begin() + 1);
        table.rounded = table.rounded || std::any_of(keys.begin(), keys.end(), [](const Cell& c) { return c.rounded; });
        append(row.cells, row.kind == RowKind::Sum ? target.totals(ident) : target.cells(ident, row.start));
        if (row.kind == RowKind::Period)
            row.reasons = target.reasons(ident, row.start);
        if (by == records::SummaryPeriod::Day)
            row.cells.push_back(row.kind == RowKind::Period ? why(target, ident, row.start) : Cell());
        table.rows.push_back(std::move(row));
    };
    const auto blank = [&](QDate start) {
        // A label followed by Empty cells, up to the Auswertung's column count, so the target
        // cells appended by add line up with every other row.
        Row row{RowKind::Period, start, {Cell::Text(records::PeriodLabel(start, by))}, {}};
        row.cells.resize(static_cast<std::size_t>(shown.columns.size()));
        add(std::move(row), false);
    };
    const std::vector<QDate> owed = target.starts(ident);
    auto next = owed.begin();
    // Merges the owed starts into the rows, both in ascending order. For example, with owed 1, 3
    // and 5 and one period row 3: at row 3 a blank row for 1 is added first, 3 is skipped because
    // it has its own row, and at Sum the blank row for 5 comes before the Sum row.
    for (const Row& row : shown.rows) {
        if (row.kind == RowKind::Period) {
            for (; next != owed.end() && *next < row.start; ++next)
                blank(*next);
            if (next != owed.end() && *next == row.start)
                ++next;
        } else {
            for (; next != owed.end(); ++next)
                blank(*next);
        }
        add(row, true);
    }
    return true;
}

bool allPersons(archive::Archive& archive, const archive::ArchiveFilter& filter, records::SummaryPeriod by,
                const std::map<std::int32_t, QString>& names, QDate today, ArchiveReport* result, QString* error)
{
    std::vector<PersonSums> persons;
    std::map<int, QString> keyNames;
    // A person's summary rows start on period starts, so FromDayAmounts regroups them into the
    // same periods, summed over all persons, for the chart.
    std::vector<records::DayAmount> all; // the key seconds of every person, per period
    const auto visit = [&](std::int32_t ident, const archive::PersonSummary& person) {
        persons.push_back({ident, archive::PersonLabel::Of(names, ident), person.summary(by)});
        for (const records::KeyColumn& key : person.keys())
            keyNames.emplace(key.code, key.name);
        for (const records::SummaryRow& row : persons.back().summary.rows())
            for (int code = 1; code <= 20; ++code)
                if (const std::uint64_t seconds = row.keySeconds[static_cast<std::size_t>(code - 1)]; seconds > 0)
                    all.push_back({row.start, code, seconds});
    };
    TargetColumns target(today);
    if (!target.load(archive, filter, by, visit, error))
        return false;
    result->chart = records::TimeSummary::FromDayAmounts(all, by);
    // keyNames is ordered by code, so the key columns run in ascending code.
    for (const auto& [code, name] : keyNames)
        result->keys.push_back({code, name});
    Table& table = result->table;
    const QStringList header = SummaryTable::Columns(result->keys, records::StateColumns::Left);
    // "Person" goes right after "Zeitraum". This is why labelColumns is 2.
    table.columns = QStringList{header.front(), QStringLiteral("Person")} + header.mid(1) + TargetColumns::Header();
    if (by == records::SummaryPeriod::Day)
        table.columns << kWhy;
    table.period = by;
    table.labelColumns = 2;
    table.rounded = target.rounded();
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
    // One cell per key plus the total.
    const std::size_t durations = result->keys.size() + 1;
    std::map<std::int32_t, std::vector<Cell>> sums;
    for (const PersonSums& person : persons)
        sums[person.ident] = std::vector<Cell>(durations, Cell::DurationOf(0, kStyle));
    for (const QDate& start : periods) {
        for (const PersonSums& person : persons) {
            const std::vector<records::SummaryRow>& rows = person.summary.rows();
            const auto row = std::find_if(rows.begin(), rows.end(), [&](const records::SummaryRow& r) { return r.start == start; });
            // A person appears in a period only with an Auswertung row there or with time owed or
            // credited in it.
            if (row == rows.end() && !owed[person.ident].count(start))
                continue;
            Row shown{RowKind::Period, start,
                      {Cell::Text(records::PeriodLabel(start, by)), Cell::Text(person.label)},
                      target.reasons(person.ident, start)};
            std::vector<Cell> amounts = target.keyCells(person.ident, start, result->keys);
            // If there is no Auswertung row and no time, the row gets durations Empty cells. The
            // else branch is reached only with a found row, since a missing row with time means
            // amounts is not empty, so *row is valid there.
            if (row == rows.end() && !holdsTime(amounts))
                amounts = std::vector<Cell>(durations); // only owes or credits: no key figures
            else if (amounts.empty())
                amounts = SummaryTable::Durations(*row, result->keys, kStyle);
            // The Empty cells of a period that only owes or credits add nothing to the sums.
            addUp(sums[person.ident], amounts);
            table.rounded = table.rounded || std::any_of(amounts.begin(), amounts.end(), [](const Cell& c) { return c.rounded; });
            append(shown.cells, amounts);
            append(shown.cells, target.cells(person.ident, start));
            if (by == records::SummaryPeriod::Day)
                shown.cells.push_back(why(target, person.ident, start));
            table.rows.push_back(std::move(shown));
        }
    }
    // Adds each person's sums, and so every person row, as the cells read.
    std::vector<Cell> everyone(durations, Cell::DurationOf(0, kStyle));
    for (const PersonSums& person : persons) {
        Row sum{RowKind::Sum, QDate(), {Cell::Text(QStringLiteral("Summe")), Cell::Text(person.label)}, {}};
        addUp(everyone, sums[person.ident]);
        append(sum.cells, sums[person.ident]);
        append(sum.cells, target.totals(person.ident));
        if (by == records::SummaryPeriod::Day)
            sum.cells.push_back(Cell());
        table.rows.push_back(std::move(sum));
    }
    Row sum{RowKind::AllSum, QDate(), {Cell::Text(QStringLiteral("Summe")), Cell::Text(QStringLiteral("alle"))}, {}};
    append(sum.cells, everyone);
    append(sum.cells, target.allTotals());
    if (by == records::SummaryPeriod::Day)
        sum.cells.push_back(Cell());
    table.rows.push_back(std::move(sum));
    return true;
}

} // namespace

bool ArchiveTable::Make(archive::Archive& archive, const archive::ArchiveFilter& filter, records::SummaryPeriod by,
                        const std::map<std::int32_t, QString>& names, QDate today, ArchiveReport* report,
                        QString* error)
{
    // result is built locally and moved into *report only on success, so a failure leaves *report
    // as it was.
    ArchiveReport result;
    const QString span = QStringLiteral("%1 bis %2").arg(filter.from.toString(QStringLiteral("dd.MM.yyyy")),
                                                          filter.to.toString(QStringLiteral("dd.MM.yyyy")));
    const QString per = records::PeriodName(by);
    if (filter.ident) {
        if (!onePerson(archive, filter, by, today, &result, error))
            return false;
        result.heading = QStringLiteral("Auswertung je %1: %2, %3")
                             .arg(per, archive::PersonLabel::Of(names, *filter.ident), span);
    } else {
        if (!allPersons(archive, filter, by, names, today, &result, error))
            return false;
        result.heading = QStringLiteral("Auswertung je %1: alle Personen, %2").arg(per, span);
    }
    // The key headers follow the label columns, one per key, so the slice starts at labelColumns
    // and takes keys.size() entries.
    result.keyLabels = result.table.columns.mid(result.table.labelColumns, static_cast<qsizetype>(result.keys.size()));
    *report = std::move(result);
    return true;
}

} // namespace reports
