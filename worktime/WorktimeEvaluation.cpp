#include "worktime/WorktimeEvaluation.h"

#include "worktime/PersonDays.h"
#include "worktime/ShownFigures.h"

#include <algorithm>
#include <set>

namespace worktime {

struct WorktimeEvaluation::Evaluated {
    std::vector<SheetDay> days;                       // from..to, activitySeconds per key of the day
    std::vector<std::map<int, std::int64_t>> keySeconds; // one per day
    std::map<int, QString> keyNames;
    std::int64_t balanceBefore = 0;
    std::map<QDate, DayWork> work;
};

WorktimeEvaluation::WorktimeEvaluation(archive::Archive& archive, const TargetCalendar& calendar)
    : archive_(archive), calendar_(calendar)
{
}

bool WorktimeEvaluation::balanceStart(std::int32_t ident, archive::OpeningBalance* start, bool* any, QString* error)
{
    if (const auto opening = calendar_.opening(ident)) {
        *start = *opening;
        *any = true;
        return true;
    }
    // Without an opening balance: 0 at the start of the month of the first row.
    QDate first, last;
    if (!archive::WorktimeBook(archive_).span(ident, &first, &last, error))
        return false;
    *any = first.isValid();
    if (*any)
        *start = {QDate(first.year(), first.month(), 1), 0};
    return true;
}

bool WorktimeEvaluation::evaluate(std::int32_t ident, QDate from, QDate to, Evaluated* result, QString* error)
{
    archive::OpeningBalance start;
    bool any = false;
    if (!balanceStart(ident, &start, &any, error))
        return false;
    const QDate low = any ? std::min(start.day, from) : from;
    const QDate high = any ? std::max(to, start.day.addDays(-1)) : to;
    PersonDays days(low, high);
    archive::ArchiveFilter filter;
    filter.from = low.addDays(-1); // an event from the evening before, an "Aus" after midnight
    filter.to = high.addDays(1);
    filter.ident = ident;
    if (!archive_.each(filter, [&](const archive::ArchiveRecord& r) {
            days.add(r);
            return true;
        }, error))
        return false;
    days.finish();
    std::int64_t carried = 0; // the differences between the balance's start and `from`
    for (QDate date = low; date <= high; date = date.addDays(1)) {
        const TargetDay target = calendar_.day(ident, date);
        const auto work = days.days().find(date);
        const DayWork none;
        const DayWork& w = work != days.days().end() ? work->second : none;
        SheetDay day;
        day.date = date;
        day.firstStart = w.firstStart;
        day.lastEnd = w.lastEnd;
        if (w.firstStart) {
            const QDateTime begin(date, *w.firstStart);
            const QDateTime end = w.lastEnd && *w.lastEnd >= *w.firstStart ? QDateTime(date, *w.lastEnd) : w.workEnd;
            day.breakSeconds = std::max<std::int64_t>(0, begin.secsTo(end) - w.workedSeconds);
        }
        day.workedSeconds = w.workedSeconds;
        for (const auto& [key, seconds] : w.keySeconds) // shown, the day's Ist is their sum
            day.activitySeconds.push_back(seconds);
        day.targetSeconds = target.targetSeconds;
        day.creditedSeconds = target.creditedSeconds;
        day.differenceSeconds = day.workedSeconds + day.creditedSeconds - day.targetSeconds;
        day.marks = target.marks;
        day.holidayName = target.holidayName;
        if (any && date >= start.day && date < from)
            carried += ShownFigures::OfDay(day).difference * 60;
        if (any && date >= from && date < start.day)
            carried -= ShownFigures::OfDay(day).difference * 60;
        if (date >= from && date <= to) {
            result->days.push_back(day);
            result->keySeconds.push_back(w.keySeconds);
        }
    }
    result->balanceBefore = any ? ShownFigures::Minutes(start.seconds) * 60 + carried : 0;
    result->keyNames = days.keyNames();
    for (const auto& [date, work] : days.days())
        if (date >= from.addDays(-1) && date <= to)
            result->work.emplace(date, work);
    return true;
}

bool WorktimeEvaluation::workday(std::int32_t ident, QDate date) const
{
    const TargetDay target = calendar_.day(ident, date);
    if (target.marks != NoMark)
        return false;
    return calendar_.hasPlan(ident) ? target.targetSeconds > 0 : date.dayOfWeek() <= 5;
}

bool WorktimeEvaluation::month(std::int32_t ident, const QString& name, int year, int month, MonthSheet* sheet,
                               QString* error)
{
    const QDate from(year, month, 1);
    if (!from.isValid()) {
        *error = QStringLiteral("Archiv: Den Monat %1.%2 gibt es nicht.").arg(month).arg(year);
        return false;
    }
    const QDate to = from.addMonths(1).addDays(-1);
    Evaluated evaluated;
    if (!evaluate(ident, from, to, &evaluated, error))
        return false;
    std::vector<archive::ReadoutNote> notes;
    if (!archive::WorktimeBook(archive_).readouts(&notes, error))
        return false;
    std::erase_if(notes, [&](const archive::ReadoutNote& n) { return n.ident != ident; });
    std::vector<FlaggedDay> flagged;
    WorktimeChecks::OfDays(ident, evaluated.work, &flagged);
    WorktimeChecks::OfReadouts(notes, [this](std::int32_t i, QDate d) { return workday(i, d); }, from, to, &flagged);

    *sheet = MonthSheet{};
    sheet->officeName = calendar_.office();
    sheet->personName = name;
    sheet->ident = ident;
    sheet->year = year;
    sheet->month = month;
    std::set<int> keys;
    for (const auto& seconds : evaluated.keySeconds)
        for (const auto& [key, amount] : seconds)
            if (amount > 0)
                keys.insert(key);
    for (const int key : keys) {
        const auto known = evaluated.keyNames.find(key);
        sheet->activities.push_back({key, known != evaluated.keyNames.end() ? known->second : QString()});
    }
    for (std::size_t i = 0; i < evaluated.days.size(); ++i) {
        SheetDay day = evaluated.days[i];
        day.activitySeconds.clear(); // from the day's keys to the month's columns
        for (const int key : keys) {
            const auto amount = evaluated.keySeconds[i].find(key);
            day.activitySeconds.push_back(amount != evaluated.keySeconds[i].end() ? amount->second : 0);
        }
        for (const FlaggedDay& f : flagged)
            if (f.date == day.date)
                day.flags << f.reason;
        if (!day.flags.isEmpty())
            day.marks |= Flagged;
        sheet->workedSeconds += day.workedSeconds;
        sheet->targetSeconds += day.targetSeconds;
        sheet->creditedSeconds += day.creditedSeconds;
        sheet->differenceSeconds += day.differenceSeconds;
        sheet->days.push_back(std::move(day));
    }
    sheet->balanceBeforeSeconds = evaluated.balanceBefore;
    sheet->balanceAfterSeconds = evaluated.balanceBefore + ShownFigures::OfMonth(*sheet).sum.amounts.difference * 60;
    return true;
}

bool WorktimeEvaluation::periods(std::int32_t ident, QDate from, QDate to, hlminid::SummaryPeriod by,
                                 std::vector<TargetPeriod>* periods, QString* error)
{
    periods->clear();
    Evaluated evaluated;
    if (!evaluate(ident, from, to, &evaluated, error))
        return false;
    std::int64_t balance = evaluated.balanceBefore;
    for (const SheetDay& day : evaluated.days) {
        const QDate start = std::max(hlminid::PeriodStart(day.date, by), from);
        if (periods->empty() || periods->back().start != start)
            periods->push_back({start});
        TargetPeriod& p = periods->back();
        p.workedSeconds += day.workedSeconds;
        p.targetSeconds += day.targetSeconds;
        p.creditedSeconds += day.creditedSeconds;
        p.differenceSeconds += day.differenceSeconds;
        const ShownAmounts shown = ShownFigures::OfDay(day);
        p.shown += shown;
        p.rounded = p.rounded || ShownFigures::Rounded(day);
        balance += shown.difference * 60;
        p.balanceSeconds = balance;
    }
    return true;
}

bool WorktimeEvaluation::idents(QDate from, QDate to, std::vector<std::int32_t>* idents, QString* error)
{
    return archive::WorktimeBook(archive_).idents(from, to, idents, error);
}

bool WorktimeEvaluation::check(const archive::ArchiveFilter& filter, std::vector<FlaggedDay>* flagged, QString* error)
{
    flagged->clear();
    std::vector<std::int32_t> asked(filter.idents.begin(), filter.idents.end());
    if (filter.ident)
        asked = {*filter.ident};
    if (asked.empty() && !idents(filter.from, filter.to, &asked, error))
        return false;
    std::sort(asked.begin(), asked.end());
    asked.erase(std::unique(asked.begin(), asked.end()), asked.end());
    for (const std::int32_t ident : asked) {
        PersonDays days(filter.from.isValid() ? filter.from.addDays(-1) : QDate(), filter.to);
        archive::ArchiveFilter rows;
        rows.ident = ident;
        rows.from = filter.from.isValid() ? filter.from.addDays(-2) : QDate();
        rows.to = filter.to.isValid() ? filter.to.addDays(1) : QDate();
        if (!archive_.each(rows, [&](const archive::ArchiveRecord& r) {
                days.add(r);
                return true;
            }, error))
            return false;
        days.finish();
        std::vector<FlaggedDay> found;
        WorktimeChecks::OfDays(ident, days.days(), &found);
        std::erase_if(found, [&](const FlaggedDay& f) { return filter.from.isValid() && f.date < filter.from; });
        flagged->insert(flagged->end(), found.begin(), found.end());
    }
    std::vector<archive::ReadoutNote> notes;
    if (!archive::WorktimeBook(archive_).readouts(&notes, error))
        return false;
    std::erase_if(notes, [&](const archive::ReadoutNote& n) {
        return !std::binary_search(asked.begin(), asked.end(), n.ident);
    });
    WorktimeChecks::OfReadouts(notes, [this](std::int32_t i, QDate d) { return workday(i, d); }, filter.from, filter.to,
                               flagged);
    std::stable_sort(flagged->begin(), flagged->end(), [](const FlaggedDay& a, const FlaggedDay& b) {
        return std::tie(a.ident, a.date) < std::tie(b.ident, b.date);
    });
    return true;
}

} // namespace worktime
