/*
 * Evaluates target time per person and period and gives it as the four columns Ist, Soll,
 * Differenz and Saldo. load() fills the period rows, the per-person totals, the flagged days'
 * reasons and the persons that have a summary. cells(), starts(), totals(), allTotals() and
 * reasons() only read what the last load() left, and answer with empty texts for any key it did
 * not fill.
 */
#include "archivewindow/TargetColumns.h"

#include "worktime/Hours.h"
#include "worktime/TargetCalendar.h"

#include <algorithm>
#include <tuple>

namespace archivewindow {

QStringList TargetColumns::Header()
{
    return {QStringLiteral("Ist"), QStringLiteral("Soll"), QStringLiteral("Differenz"), QStringLiteral("Saldo")};
}

QStringList TargetColumns::Texts(const worktime::TargetPeriod& p)
{
    // Ist counts an absence day's credit as worked, as the summary does; the figures as
    // ShownFigures shows them, so that a row and the sums add up.
    const worktime::ShownAmounts& a = p.shown;
    // The shown amounts are multiplied by 60 to reach the unit of balanceSeconds, which
    // Hours::Text takes as well.
    return {worktime::Hours::Text((a.worked + a.credited) * 60), worktime::Hours::Text(a.target * 60),
            worktime::Hours::Text(a.difference * 60), worktime::Hours::Text(p.balanceSeconds)};
}

bool TargetColumns::load(archive::Archive& archive, const archive::ArchiveFilter& filter, records::SummaryPeriod by,
                         const PersonVisitor& person, QString* error)
{
    // Everything is emptied first, so a failed load shows no rows of the previous one; the new
    // maps are moved in only after every step succeeded.
    periods_.clear();
    totals_.clear();
    reasons_.clear();
    shown_.clear();
    rounded_ = false;
    worktime::TargetCalendar calendar;
    if (!calendar.load(archive, error))
        return false;
    calendar.setToday(today_);
    worktime::WorktimeEvaluation evaluation(archive, calendar);
    // An explicit ident joins the filter's list; only when both are empty are the persons with
    // rows in the range looked up.
    std::vector<std::int32_t> idents = filter.idents;
    if (filter.ident)
        idents.push_back(*filter.ident);
    // Rows from the evening before count too: an event then may run into the first day.
    if (idents.empty() && !evaluation.idents(filter.from.addDays(-1), filter.to, &idents, error))
        return false;
    // Sorting and dropping repeats evaluates each person once, even when filter.ident is also in
    // filter.idents.
    std::sort(idents.begin(), idents.end());
    idents.erase(std::unique(idents.begin(), idents.end()), idents.end());
    std::map<std::pair<std::int32_t, QDate>, worktime::TargetPeriod> periods;
    std::map<std::int32_t, worktime::TargetPeriod> totals;
    std::vector<worktime::FlaggedDay> flagged;
    std::vector<std::int32_t> shown;
    for (const std::int32_t ident : idents) {
        worktime::PersonEvaluation one(filter.from, filter.to);
        if (!evaluation.person(ident, filter.from, filter.to, by, &one, error))
            return false;
        worktime::TargetPeriod& total = totals[ident];
        for (const worktime::TargetPeriod& p : one.periods) {
            // Rows are keyed by person and the start of the period `by` puts the day in, the key
            // cells() and reasons() look up; emplace keeps the first period when two share a key.
            periods.emplace(std::pair{ident, records::PeriodStart(p.start, by)}, p);
            total.workedSeconds += p.workedSeconds;
            total.creditedSeconds += p.creditedSeconds;
            total.targetSeconds += p.targetSeconds;
            total.differenceSeconds += p.differenceSeconds;
            // The balance is not summed: it is the last period's, the person's running Saldo at
            // the end.
            total.balanceSeconds = p.balanceSeconds;
            total.shown += p.shown;
            rounded_ = rounded_ || p.rounded;
        }
        flagged.insert(flagged.end(), one.flagged.begin(), one.flagged.end());
        // Only persons with a summary reach `person` and are counted by allTotals(); the others
        // still get rows and totals.
        if (!one.summary.empty()) {
            shown.push_back(ident);
            person(ident, one.summary);
        }
    }
    if (!idents.empty() && !evaluation.readoutChecks(idents, filter.from, filter.to, &flagged, error))
        return false;
    // The sort is stable, so several reasons of one day keep their order.
    std::stable_sort(flagged.begin(), flagged.end(), [](const worktime::FlaggedDay& a, const worktime::FlaggedDay& b) {
        return std::tie(a.ident, a.date) < std::tie(b.ident, b.date);
    });
    for (const worktime::FlaggedDay& day : flagged)
        reasons_[{day.ident, records::PeriodStart(day.date, by)}]
            << QStringLiteral("%1: %2").arg(day.date.toString(QStringLiteral("dd.MM.yyyy")), day.reason);
    periods_ = std::move(periods);
    totals_ = std::move(totals);
    shown_ = std::move(shown);
    return true;
}

QStringList TargetColumns::cells(std::int32_t ident, QDate start) const
{
    const auto found = periods_.find({ident, start});
    return found == periods_.end() ? QStringList{QString(), QString(), QString(), QString()} : Texts(found->second);
}

std::vector<QDate> TargetColumns::starts(std::int32_t ident) const
{
    std::vector<QDate> result;
    // A null QDate orders before any valid date, so lower_bound lands on the person's first row.
    // Periods with no target, credit or work are skipped.
    for (auto it = periods_.lower_bound({ident, QDate()}); it != periods_.end() && it->first.first == ident; ++it) {
        const worktime::TargetPeriod& p = it->second;
        if (p.targetSeconds != 0 || p.creditedSeconds != 0 || p.workedSeconds != 0)
            result.push_back(it->first.second);
    }
    return result;
}

QStringList TargetColumns::totals(std::int32_t ident) const
{
    const auto found = totals_.find(ident);
    return found == totals_.end() ? QStringList{QString(), QString(), QString(), QString()} : Texts(found->second);
}

QStringList TargetColumns::allTotals() const
{
    worktime::TargetPeriod all;
    for (const std::int32_t ident : shown_) {
        const worktime::TargetPeriod& p = totals_.at(ident);
        all.workedSeconds += p.workedSeconds;
        all.creditedSeconds += p.creditedSeconds;
        all.targetSeconds += p.targetSeconds;
        all.differenceSeconds += p.differenceSeconds;
        // Unlike the per-person total, balances are summed here, one final Saldo per shown person.
        all.balanceSeconds += p.balanceSeconds;
        all.shown += p.shown;
    }
    return Texts(all);
}

QStringList TargetColumns::reasons(std::int32_t ident, QDate start) const
{
    const auto found = reasons_.find({ident, start});
    return found == reasons_.end() ? QStringList() : found->second;
}

} // namespace archivewindow
