/*
 * Holds the Ist, Soll, Gutschrift, Differenz and Saldo figures per person and period. load clears
 * the held state and reads the calendar, then evaluates each person. It keeps that person's
 * periods keyed by (ident, period start), a total per person from Sum, the flagged days as reason
 * texts, and the persons whose summary is not empty. The const accessors look up that state; where
 * nothing is found they give empty cells, no key cells or an empty text. The static functions work
 * directly on TargetPeriods, showing each figure as ShownFigures rounded it so that rows add up to
 * their sums.
 */
#include "reports/TargetColumns.h"

#include "worktime/SheetText.h"
#include "worktime/ShownFigures.h"
#include "worktime/TargetCalendar.h"

#include <algorithm>
#include <tuple>

namespace reports {

QStringList TargetColumns::Header()
{
    return {QStringLiteral("Ist"), QStringLiteral("Soll"), QStringLiteral("Gutschrift"), QStringLiteral("Differenz"),
            QStringLiteral("Saldo")};
}

namespace {

// Five empty cells, one per column of Header.
std::vector<Cell> emptyCells() { return std::vector<Cell>(5); }

// A duration of `minutes` shown for `seconds`.
Cell shownDuration(std::int64_t seconds, std::int64_t minutes, bool rounded)
{
    // Built from minutes * 60 so that the shown value is exactly `minutes`, then given the exact
    // seconds back. For example, 150 s shown as 3 minutes gives 180 ≠ 150, so the cell is rounded.
    Cell cell = Cell::DurationOf(minutes * 60, records::DurationStyle::HoursMinutes);
    cell.seconds = seconds;
    cell.rounded = rounded || minutes * 60 != seconds;
    return cell;
}

// `p` added to `total`: the figures, the keys, the marks; the balance is the caller's.
void addUp(worktime::TargetPeriod& total, const worktime::TargetPeriod& p)
{
    // A balance is not additive over one person's periods (Sum keeps the last) but is added over
    // persons (allTotals), so each caller sets it.
    total.workedSeconds += p.workedSeconds;
    total.creditedSeconds += p.creditedSeconds;
    total.targetSeconds += p.targetSeconds;
    total.differenceSeconds += p.differenceSeconds;
    total.shown += p.shown;
    total.rounded = total.rounded || p.rounded;
    for (std::size_t k = 0; k < total.keySeconds.size(); ++k) {
        total.keySeconds[k] += p.keySeconds[k];
        total.keyMinutes[k] += p.keyMinutes[k];
    }
    // The total carries every mark any of its periods had.
    total.marks |= p.marks;
}

} // namespace

std::vector<Cell> TargetColumns::Cells(const worktime::TargetPeriod& p)
{
    // The figures as ShownFigures shows them, so that a row and the sums add up.
    const worktime::ShownAmounts& a = p.shown;
    // Soll and Gutschrift are rounded only where their own minutes differ from their seconds. Ist,
    // Differenz and Saldo also carry the period's flag. Saldo is shown from the balance's own
    // seconds through ShownFigures::Minutes.
    return {shownDuration(p.workedSeconds, a.worked, p.rounded), shownDuration(p.targetSeconds, a.target, false),
            shownDuration(p.creditedSeconds, a.credited, false),
            Cell::SignedDuration(p.differenceSeconds, a.difference, p.rounded),
            Cell::SignedDuration(p.balanceSeconds, worktime::ShownFigures::Minutes(p.balanceSeconds), p.rounded)};
}

std::vector<Cell> TargetColumns::KeyCells(const worktime::TargetPeriod& p, const std::vector<records::KeyColumn>& keys)
{
    std::vector<Cell> cells;
    Cell total = Cell::DurationOf(0, records::DurationStyle::HoursMinutes);
    for (const records::KeyColumn& key : keys) {
        // Key codes start at 1, so code 1 reads index 0 of keySeconds and keyMinutes.
        const auto k = static_cast<std::size_t>(key.code - 1);
        // Rounded where the key's days were not whole minutes, even if their rounding evened out.
        cells.push_back(shownDuration(p.keySeconds[k], p.keyMinutes[k], p.keySeconds[k] % 60 != 0));
        total += cells.back();
    }
    // The last cell is the total of the key cells as they read.
    cells.push_back(total);
    return cells;
}

worktime::TargetPeriod TargetColumns::Sum(const std::vector<worktime::TargetPeriod>& periods)
{
    worktime::TargetPeriod total;
    for (const worktime::TargetPeriod& p : periods) {
        addUp(total, p);
        // The total's balance is the last period's running balance; with no periods it stays at
        // the default.
        total.balanceSeconds = p.balanceSeconds;
    }
    return total;
}

Table TargetColumns::PeriodTable(const std::vector<worktime::TargetPeriod>& periods, records::SummaryPeriod by)
{
    Table table;
    // "Zeitraum" and then the five figure columns.
    table.columns = QStringList{QStringLiteral("Zeitraum")} + Header();
    table.period = by;
    const auto add = [&](RowKind kind, QDate start, const QString& label, const worktime::TargetPeriod& p) {
        Row row{kind, start, {Cell::Text(label)}, {}};
        const std::vector<Cell> cells = Cells(p);
        row.cells.insert(row.cells.end(), cells.begin(), cells.end());
        table.rows.push_back(std::move(row));
    };
    for (const worktime::TargetPeriod& p : periods) {
        // Each row is keyed and labelled by the start of its period under `by`.
        const QDate start = records::PeriodStart(p.start, by);
        add(RowKind::Period, start, records::PeriodLabel(start, by), p);
    }
    const worktime::TargetPeriod total = Sum(periods);
    add(RowKind::Sum, QDate(), QStringLiteral("Summe"), total);
    // The table is rounded when any period's rounded flag was set, since addUp ORs them into the
    // total.
    table.rounded = total.rounded;
    return table;
}

bool TargetColumns::load(archive::Archive& archive, const archive::ArchiveFilter& filter, records::SummaryPeriod by,
                         const PersonVisitor& person, QString* error)
{
    // State is reset first, so a failed load does not keep the periods, totals, reasons or shown
    // persons of an earlier one.
    periods_.clear();
    totals_.clear();
    reasons_.clear();
    shown_.clear();
    rounded_ = false;
    by_ = by;
    worktime::TargetCalendar calendar;
    if (!calendar.load(archive, error))
        return false;
    calendar.setToday(today_);
    worktime::WorktimeEvaluation evaluation(archive, calendar);
    // Listed idents and the single ident are used together; idents are looked up only when both
    // are absent.
    std::vector<std::int32_t> idents = filter.idents;
    if (filter.ident)
        idents.push_back(*filter.ident);
    // Rows from the evening before count too: an event then may run into the first day.
    if (idents.empty() && !evaluation.idents(filter.from.addDays(-1), filter.to, &idents, error))
        return false;
    // Sorting and dropping duplicates gives each person a single evaluation.
    std::sort(idents.begin(), idents.end());
    idents.erase(std::unique(idents.begin(), idents.end()), idents.end());
    // Results are gathered locally and moved into the members only after every step has succeeded.
    std::map<std::pair<std::int32_t, QDate>, worktime::TargetPeriod> periods;
    std::map<std::int32_t, worktime::TargetPeriod> totals;
    std::vector<worktime::FlaggedDay> flagged;
    std::vector<std::int32_t> shown;
    for (const std::int32_t ident : idents) {
        worktime::PersonEvaluation one(filter.from, filter.to);
        if (!evaluation.person(ident, filter.from, filter.to, by, &one, error))
            return false;
        for (const worktime::TargetPeriod& p : one.periods)
            periods.emplace(std::pair{ident, records::PeriodStart(p.start, by)}, p);
        totals[ident] = Sum(one.periods);
        rounded_ = rounded_ || totals[ident].rounded;
        flagged.insert(flagged.end(), one.flagged.begin(), one.flagged.end());
        // The visitor is called only for persons with a non-empty summary. shown_ keeps them in
        // ident order, and allTotals adds exactly those.
        if (!one.summary.empty()) {
            shown.push_back(ident);
            person(ident, one.summary);
        }
    }
    // The readout checks add their flagged days to the same list; they are skipped when there is
    // no person.
    if (!idents.empty() && !evaluation.readoutChecks(idents, filter.from, filter.to, &flagged, error))
        return false;
    // A stable sort on (ident, date) keeps reasons for the same day in the order they were found.
    std::stable_sort(flagged.begin(), flagged.end(), [](const worktime::FlaggedDay& a, const worktime::FlaggedDay& b) {
        return std::tie(a.ident, a.date) < std::tie(b.ident, b.date);
    });
    // Each reason is filed under the start of the period holding its date, so a flagged day shows
    // in its week or month row as "dd.MM.yyyy: reason".
    for (const worktime::FlaggedDay& day : flagged)
        reasons_[{day.ident, records::PeriodStart(day.date, by)}]
            << QStringLiteral("%1: %2").arg(day.date.toString(QStringLiteral("dd.MM.yyyy")), day.reason);
    periods_ = std::move(periods);
    totals_ = std::move(totals);
    shown_ = std::move(shown);
    return true;
}

std::vector<Cell> TargetColumns::cells(std::int32_t ident, QDate start) const
{
    const auto found = periods_.find({ident, start});
    return found == periods_.end() ? emptyCells() : Cells(found->second);
}

std::vector<Cell> TargetColumns::keyCells(std::int32_t ident, QDate start,
                                          const std::vector<records::KeyColumn>& keys) const
{
    const auto found = periods_.find({ident, start});
    // Unlike keyTotals, a missing period gives no key cells at all instead of zero durations.
    return found == periods_.end() ? std::vector<Cell>() : KeyCells(found->second, keys);
}

std::vector<Cell> TargetColumns::keyTotals(std::int32_t ident, const std::vector<records::KeyColumn>& keys) const
{
    const auto found = totals_.find(ident);
    // A person without totals gets zero durations for each key and their total.
    return KeyCells(found == totals_.end() ? worktime::TargetPeriod() : found->second, keys);
}

QString TargetColumns::why(std::int32_t ident, QDate date) const
{
    const auto found = periods_.find({ident, date});
    // The date is looked up as a period start, so only a period that begins on that date is found.
    return found == periods_.end() ? QString() : worktime::ReasonText(found->second.marks, found->second.holidayName);
}

std::vector<QDate> TargetColumns::starts(std::int32_t ident) const
{
    std::vector<QDate> result;
    // Walks the map from this ident onward and stops at the first entry of another ident.
    for (auto it = periods_.lower_bound({ident, QDate()}); it != periods_.end() && it->first.first == ident; ++it) {
        const worktime::TargetPeriod& p = it->second;
        // In a day table, a marked day is kept even when all its figures are zero.
        const bool why = by_ == records::SummaryPeriod::Day && p.marks != worktime::NoMark;
        // A period with no Soll, Gutschrift or Ist and no mark is left out.
        if (p.targetSeconds != 0 || p.creditedSeconds != 0 || p.workedSeconds != 0 || why)
            result.push_back(it->first.second);
    }
    return result;
}

std::vector<Cell> TargetColumns::totals(std::int32_t ident) const
{
    const auto found = totals_.find(ident);
    // A person without totals gets five empty cells rather than zeros.
    return found == totals_.end() ? emptyCells() : Cells(found->second);
}

std::vector<Cell> TargetColumns::allTotals() const
{
    worktime::TargetPeriod all;
    // Every ident in shown_ has totals, because load sets them before adding the person to shown_.
    // Balances are added across persons here.
    for (const std::int32_t ident : shown_) {
        const worktime::TargetPeriod& p = totals_.at(ident);
        addUp(all, p);
        all.balanceSeconds += p.balanceSeconds;
    }
    return Cells(all);
}

QStringList TargetColumns::reasons(std::int32_t ident, QDate start) const
{
    const auto found = reasons_.find({ident, start});
    // A period without flagged days gives an empty list.
    return found == reasons_.end() ? QStringList() : found->second;
}

} // namespace reports
