/*
 * Computes, per ident and period, the four figures Ist, Soll, Differenz and Saldo from an archive,
 * along with totals per ident and across all idents and the days the evaluation flags. load() must
 * run first. It clears the earlier results, loads the target calendar and evaluates each ident's
 * periods, filing them under the pair (ident, period start). It then files the flagged days under
 * the same pair. The other methods only read what load() stored, and give four empty strings or an
 * empty list for a key it has not seen.
 */
#include "readout/ui/TargetColumns.h"

#include "worktime/Hours.h"
#include "worktime/TargetCalendar.h"

namespace hlminid {

QStringList TargetColumns::Header()
{
    return {QStringLiteral("Ist"), QStringLiteral("Soll"), QStringLiteral("Differenz"), QStringLiteral("Saldo")};
}

QStringList TargetColumns::Texts(const worktime::TargetPeriod& p)
{
    // Ist counts an absence day's credit as worked, as the summary does; the figures as
    // ShownFigures shows them, so that a row and the sums add up.
    const worktime::ShownAmounts& a = p.shown;
    return {worktime::Hours::Text((a.worked + a.credited) * 60), worktime::Hours::Text(a.target * 60),
            worktime::Hours::Text(a.difference * 60), worktime::Hours::Text(p.balanceSeconds)};
}

bool TargetColumns::load(archive::Archive& archive, const std::vector<std::int32_t>& idents, QDate from, QDate to,
                         SummaryPeriod by, QString* error)
{
    // Cleared before anything can fail, so a failed load leaves no periods, totals or reasons from
    // an earlier one.
    periods_.clear();
    totals_.clear();
    reasons_.clear();
    rounded_ = false;
    worktime::TargetCalendar calendar;
    if (!calendar.load(archive, error))
        return false;
    calendar.setToday(today_);
    worktime::WorktimeEvaluation evaluation(archive, calendar);
    std::map<std::pair<std::int32_t, QDate>, worktime::TargetPeriod> periods;
    std::map<std::int32_t, worktime::TargetPeriod> totals;
    for (const std::int32_t ident : idents) {
        std::vector<worktime::TargetPeriod> list;
        if (!evaluation.periods(ident, from, to, by, &list, error))
            return false;
        worktime::TargetPeriod& total = totals[ident];
        for (const worktime::TargetPeriod& p : list) {
            // emplace keeps the first period when two of an ident map to the same start, while the
            // total below still adds both.
            periods.emplace(std::pair{ident, PeriodStart(p.start, by)}, p);
            total.workedSeconds += p.workedSeconds;
            total.creditedSeconds += p.creditedSeconds;
            total.targetSeconds += p.targetSeconds;
            total.differenceSeconds += p.differenceSeconds;
            // The ident's total takes the balance of its last listed period instead of a sum.
            total.balanceSeconds = p.balanceSeconds;
            total.shown += p.shown;
            rounded_ = rounded_ || p.rounded;
        }
    }
    archive::ArchiveFilter filter;
    filter.from = from;
    filter.to = to;
    filter.idents = idents;
    std::vector<worktime::FlaggedDay> flagged;
    // With no idents the check is skipped and no day is flagged.
    if (!idents.empty() && !evaluation.check(filter, &flagged, error))
        return false;
    // Several flagged days in one period append to one list, each as "dd.MM.yyyy: reason", so
    // reasons() returns them all for that period's start.
    for (const worktime::FlaggedDay& day : flagged)
        reasons_[{day.ident, PeriodStart(day.date, by)}]
            << QStringLiteral("%1: %2").arg(day.date.toString(QStringLiteral("dd.MM.yyyy")), day.reason);
    periods_ = std::move(periods);
    totals_ = std::move(totals);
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
    // A null QDate orders before every valid date, so lower_bound lands on the ident's first
    // period; the loop stops at the first key of another ident.
    for (auto it = periods_.lower_bound({ident, QDate()}); it != periods_.end() && it->first.first == ident; ++it) {
        const worktime::TargetPeriod& p = it->second;
        // Periods with no target, credit or work are left out; their difference is not looked at.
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
    for (const auto& [ident, p] : totals_) {
        all.workedSeconds += p.workedSeconds;
        all.creditedSeconds += p.creditedSeconds;
        all.targetSeconds += p.targetSeconds;
        all.differenceSeconds += p.differenceSeconds;
        // Across idents the balances are summed, unlike the per-ident total, which keeps the last
        // one.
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

} // namespace hlminid
