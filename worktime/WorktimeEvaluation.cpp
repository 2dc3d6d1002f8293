/*
 * Evaluates one person's days over a date range from the archive's corrected rows and shapes them
 * into a month sheet, payroll buckets, period sums or a person's summary, and flags days for
 * payroll. evaluate() feeds the rows into PersonDays, walks every day from the earliest date it
 * needs to the latest, joins the calendar's Soll, credits and marks, and carries the balance from
 * the opening balance, a closed month or a stored checkpoint. Callers that run the checks set
 * Evaluated::lookBack before evaluate() so the work reaches back far enough for them. month(),
 * person() and check() then run WorktimeChecks on that work and add missing days from the readout
 * notes, while check() and month() also add the readout checks. Month-end balances found while
 * walking are stored back as checkpoints for later evaluations.
 */
#include "worktime/WorktimeEvaluation.h"

#include "worktime/PersonDays.h"
#include "worktime/ShownFigures.h"

#include "archive/BalanceCheckpoints.h"
#include "archive/CorrectedRows.h"
#include "archive/Corrections.h"
#include "archive/MonthCloses.h"
#include "records/LocalDayCutter.h"

#include <algorithm>
#include <iterator>
#include <set>

namespace worktime {

namespace {

// `time` on `date` by the local clock, in seconds since the epoch; a time the clock skipped
// counts an hour later on the clock (LocalDayCutter::momentOf).
std::int64_t secondsAt(records::LocalDayCutter& days, QDate date, QTime time)
{
    std::int64_t moment = 0;
    // The moment's milliseconds are dropped: 08:30:15.900 gives 30615 seconds into the day.
    days.momentOf(date, time.msecsSinceStartOfDay() / 1000, &moment);
    return moment;
}

} // namespace

// The text is the kind's text, then the change in parentheses, then the reason.
QString WorktimeEvaluation::CorrectionNote(const archive::Correction& c)
{
    return QStringLiteral("korrigiert, %1 (%2): %3").arg(archive::Correction::KindText(c.kind), c.changeText(), c.reason);
}

// Holds what one evaluate() call yields; `days` covers only from..to, while `work` reaches back
// `lookBack` days so the checks can see the rest before `from`, earlier weeks and the Sundays of
// the year.
struct WorktimeEvaluation::Evaluated {
    std::vector<SheetDay> days;                       // from..to, activitySeconds per key of the day
    std::map<int, QString> keyNames;
    std::int64_t balanceBefore = 0;
    std::map<QDate, DayWork> work;                    // from `lookBack` days before `from` to `to`
    // 1 day covers the rest since the day before; month() and person() raise it with
    // WorktimeChecks::LookBack, while buckets() and periods() run no checks and keep 1.
    int lookBack = 1;                                 // set before evaluate(): what the checks need
};

WorktimeEvaluation::WorktimeEvaluation(archive::Archive& archive, const TargetCalendar& calendar)
    : archive_(archive), calendar_(calendar)
{
}

// The calendar's opening balance wins; otherwise the start is the first of the month of the
// person's first row, at 0 seconds. `any` is false when there is neither, and the method fails
// only when the span cannot be read.
bool WorktimeEvaluation::balanceStart(std::int32_t ident, archive::OpeningBalance* start, bool* any, QString* error)
{
    if (const auto opening = calendar_.opening(ident)) {
        *start = *opening;
        *any = true;
        return true;
    }
    // Without an opening balance: 0 at the start of the month of the first row.
    QDate first, last;
    // An invalid `first` means the person has no rows at all.
    if (!archive::WorktimeBook(archive_).span(ident, &first, &last, error))
        return false;
    *any = first.isValid();
    if (*any)
        *start = {QDate(first.year(), first.month(), 1), 0};
    return true;
}

bool WorktimeEvaluation::missingDays(std::int32_t ident, QDate from, QDate to, const std::map<QDate, DayWork>& work,
                                     const std::vector<archive::ReadoutNote>& notes, std::vector<FlaggedDay>* flagged,
                                     QString* error)
{
    archive::OpeningBalance start;
    bool any = false;
    if (!balanceStart(ident, &start, &any, error))
        return false;
    // Without a balance start nothing owes, so nothing is flagged.
    if (!any)
        return true;
    QDate firstRow, lastRow;
    if (!archive::WorktimeBook(archive_).span(ident, &firstRow, &lastRow, error))
        return false;
    // A full memory's days after its last entry are lost, which its own flag says.
    std::vector<archive::ReadoutNote> held = notes;
    if (!archive::WorktimeBook(archive_).lastEntries(&held, error))
        return false;
    // Only the days the balance counts owe: from its start, up to today.
    const QDate first = from.isValid() ? std::max(from, start.day) : start.day;
    const QDate last = to.isValid() ? std::min(to, calendar_.today()) : calendar_.today();
    WorktimeChecks::OfMissingDays(
        ident, first, last, work,
        [&](QDate date) {
            // A day without a record has worked nothing: an absence credits all its Soll.
            const TargetDay target = calendar_.day(ident, date, 0);
            // The ternary takes the whole `||`: any credit, or a Vacation or Sick mark, makes the
            // day owe 0; otherwise it owes its full Soll, asked with 0 worked seconds since the
            // day has no record.
            return target.creditedSeconds > 0 || (target.marks & (Vacation | Sick)) ? 0 : target.targetSeconds;
        },
        held, lastRow, flagged);
    return true;
}

bool WorktimeEvaluation::evaluate(std::int32_t ident, QDate from, QDate to, Evaluated* result, QString* error,
                                  const std::function<void(const archive::ArchiveRecord&)>& alsoEach)
{
    archive::OpeningBalance start;
    bool any = false;
    if (!balanceStart(ident, &start, &any, error))
        return false;
    // The balance at the start of `baseDay`, from which the days' differences add up: the
    // opening balance; after the last month closed before `from` (after the balance's start),
    // the Saldo payroll was paid from; after a later checkpoint, the Saldo kept there.
    std::optional<archive::ClosedMonth> closed;
    // The last closed month before `from` is looked up to serve as the base.
    if (!archive::MonthCloses::LastBefore(archive_, ident, from, &closed, error))
        return false;
    // A closed month is dropped without a balance start, or when it ends at or before that start:
    // with the opening on the 1st of May, a closed April gives May 1 <= May 1, and the opening
    // already stands after April.
    if (closed && (!any || closed->month.addMonths(1) <= start.day))
        closed.reset();
    QDate baseDay = start.day;
    // The opening seconds are taken at whole shown minutes, so the base matches what the sheets
    // show.
    std::int64_t base = ShownFigures::Minutes(start.seconds) * 60;
    if (closed) {
        baseDay = closed->month.addMonths(1);
        base = closed->balance;
    }
    Checkpoints checkpoints;
    if (any)
        checkpoints = readCheckpoints(ident);
    // Walks the stored checkpoints from the latest month back and takes the first that ends after
    // `baseDay`, no later than `from`, and lies in a month wholly in the past.
    for (auto kept = checkpoints.stored.rbegin(); kept != checkpoints.stored.rend(); ++kept) {
        const QDate next = kept->first.addMonths(1);
        if (next <= from && next > baseDay && kept->first < checkpoints.before) {
            baseDay = next;
            base = kept->second;
            break;
        }
    }
    // `low` reaches back to `baseDay` so the balance can be carried up to `from`; `high` reaches
    // to the day before the balance start when that start lies after `to`, so those days can be
    // backed out of `carried`.
    const QDate low = any ? std::min(baseDay, from) : from;
    const QDate high = any ? std::max(to, start.day.addDays(-1)) : to;
    // The days before `from` too: the checks measure the rest since the day before's end, the
    // average over weeks, the replacement days and the Sundays of the year.
    const QDate kept = std::min(low, from.addDays(-result->lookBack));
    PersonDays days(kept, high);
    archive::ArchiveFilter filter;
    // Reading starts one day earlier so that a period begun the evening before is seen; `to` is
    // extended the same way for an "Aus" after midnight.
    filter.from = kept.addDays(-1); // an event from the evening before, an "Aus" after midnight
    filter.to = high.addDays(1);
    filter.ident = ident;
    bool open = false;
    // A period still open at the first row read is reported to PersonDays before any row is added.
    if (!archive::CorrectedRows::OpenAt(archive_, ident, filter.from, &open, error))
        return false;
    if (open)
        days.beginInsidePeriod();
    if (!archive::CorrectedRows::Each(archive_, filter, [&](const archive::ArchiveRecord& r) {
            days.add(r);
            if (alsoEach)
                alsoEach(r);
            return true;
        }, error))
        return false;
    // finish() runs before takeDays() takes the collected days.
    days.finish();
    std::map<QDate, DayWork> work = days.takeDays();
    std::int64_t carried = 0; // the differences between `baseDay` (or the balance's start) and `from`
    std::int64_t running = base; // the balance at the end of each day from `baseDay` on
    archive::BalanceCheckpoints::Balances made;
    records::LocalDayCutter localDays;
    // Every date is walked, also one without a row (an empty DayWork), so that days with only a
    // Soll still count in the balance.
    for (QDate date = low; date <= high; date = date.addDays(1)) {
        const auto found = work.find(date);
        const DayWork none;
        const DayWork& w = found != work.end() ? found->second : none;
        const TargetDay target = calendar_.day(ident, date, w.workedSeconds);
        SheetDay day;
        day.date = date;
        day.firstStart = w.firstStart;
        day.lastEnd = w.lastEnd;
        if (w.firstStart) {
            const std::int64_t begin = secondsAt(localDays, date, *w.firstStart);
            // The day's "Aus", after midnight for a night shift; without one where its key time ends.
            const std::int64_t end = w.lastEndAt ? *w.lastEndAt : w.workEnd.value_or(begin);
            // Break is the span from the first start to the end, minus the worked time, floored at
            // 0: 08:00 to 16:30 with 7.5 hours worked gives 1 hour. Without an end, `end` equals
            // `begin` and the break is 0.
            day.breakSeconds = std::max<std::int64_t>(0, end - begin - w.workedSeconds);
        }
        day.workedSeconds = w.workedSeconds;
        for (const auto& [key, seconds] : w.keySeconds) // shown, the day's Ist is their sum
            day.activitySeconds.push_back(seconds);
        day.targetSeconds = target.targetSeconds;
        day.creditedSeconds = target.creditedSeconds;
        // Worked 6 hours, credited 0, Soll 8 hours gives -2 hours.
        day.differenceSeconds = day.workedSeconds + day.creditedSeconds - day.targetSeconds;
        day.marks = target.marks;
        day.holidayName = target.holidayName;
        // Only the month's last day carries the month's payout.
        if (date.addDays(1).day() == 1)
            day.payoutSeconds = calendar_.payout(ident, date);
        if (any) {
            // BalanceChange is in shown minutes, taken back to seconds.
            const std::int64_t difference = ShownFigures::BalanceChange(day) * 60;
            if (date >= baseDay && date < from)
                carried += difference;
            // With the opening after `from`, the days from `from` up to it are subtracted, so the
            // balance before `from` plus those days lands on the opening.
            if (date >= from && date < start.day)
                carried -= difference;
            if (date >= baseDay) {
                running += difference;
                const QDate month(date.year(), date.month(), 1);
                // A checkpoint is made only on a month's last day, for a month wholly past, not
                // yet stored, and only when the stored ones could be read; `running` then holds
                // the balance at that month's end.
                if (checkpoints.keep && date.addDays(1).day() == 1 && month < checkpoints.before &&
                    !checkpoints.stored.count(month))
                    made[month] = running;
            }
        }
        // Days before `from` only feed `carried` and the checkpoints; days after `to` only feed
        // the back-out of `carried`.
        if (date >= from && date <= to)
            result->days.push_back(std::move(day));
    }
    result->balanceBefore = any ? base + carried : 0;
    result->keyNames = days.keyNames();
    // Keeps just the `lookBack` days before `from` through `to`; days up to `high` past `to` are
    // dropped.
    std::erase_if(work, [&](const auto& entry) {
        return entry.first < from.addDays(-result->lookBack) || entry.first > to;
    });
    result->work = std::move(work);
    // Kept for the next reader; one that cannot store them (a read-only archive) goes without.
    if (!made.empty()) {
        QString ignored;
        archive::BalanceCheckpoints::Store(archive_, ident, *calendar_.checkpointGeneration(), made, &ignored);
    }
    return true;
}

WorktimeEvaluation::Checkpoints WorktimeEvaluation::readCheckpoints(std::int32_t ident)
{
    Checkpoints checkpoints;
    // Months wholly in the past, also for a calendar whose today lies ahead of the clock's.
    const QDate today = std::min(calendar_.today(), QDate::currentDate());
    checkpoints.before = QDate(today.year(), today.month(), 1);
    // Only for a calendar as the archive holds it, read under the generation they hold for.
    if (!useCheckpoints_ || !calendar_.checkpointGeneration())
        return checkpoints;
    QString ignored;
    checkpoints.keep = archive::BalanceCheckpoints::Read(archive_, ident, &checkpoints.stored, &ignored);
    // A failed read leaves no stored entries to serve as a base.
    if (!checkpoints.keep)
        checkpoints.stored.clear();
    return checkpoints;
}

bool WorktimeEvaluation::notesOf(std::int32_t ident, QDate from, std::vector<archive::ReadoutNote>* notes,
                                 QString* error)
{
    archive::WorktimeBook book(archive_);
    // A valid `from` limits the readouts to those from that date; otherwise all the person's
    // readouts are read.
    return from.isValid() ? book.readoutsFrom(ident, from, notes, error) : book.readouts(notes, error, ident);
}

WorktimeChecks::Marks WorktimeEvaluation::marks() const
{
    // The marks are asked with 0 worked seconds; the function captures `this` and must not outlive
    // this object.
    return [this](std::int32_t ident, QDate date) { return calendar_.day(ident, date, 0).marks; };
}

void WorktimeEvaluation::dayChecks(std::int32_t ident, const std::map<QDate, DayWork>& work,
                                   const WorktimeRules& rules, std::vector<FlaggedDay>* flagged) const
{
    // Each check appends to `flagged`; callers sort or match by date afterwards.
    WorktimeChecks::OfDays(ident, work, flagged, rules);
    WorktimeChecks::OfAbsences(ident, work, marks(), flagged);
    WorktimeChecks::OfAverage(ident, work, rules, flagged);
    WorktimeChecks::OfSundays(ident, work, marks(), rules, calendar_.today(), flagged);
}

bool WorktimeEvaluation::workday(std::int32_t ident, QDate date) const
{
    // Any mark besides HalfDay makes the day owe nothing; HalfDay alone still owes.
    const TargetDay target = calendar_.day(ident, date, 0);
    // A half day off on 24 or 31 December still owes; a whole one owes nothing.
    if (target.marks & ~unsigned(HalfDay))
        return false;
    // With a plan the day owes when its Soll is above 0; without one, Monday to Friday (dayOfWeek
    // 1 to 5).
    return calendar_.hasPlan(ident) ? target.targetSeconds > 0 : date.dayOfWeek() <= 5;
}

bool WorktimeEvaluation::month(std::int32_t ident, const QString& name, int year, int month, MonthSheet* sheet,
                               QString* error)
{
    const QDate from(year, month, 1);
    // An invalid month such as 13 fails with this message.
    if (!from.isValid()) {
        *error = QStringLiteral("Archiv: Den Monat %1.%2 gibt es nicht.").arg(month).arg(year);
        return false;
    }
    // The month's last day: the first of the next month, one day back.
    const QDate to = from.addMonths(1).addDays(-1);
    WorktimeRules rules;
    archive::WorktimeBook book(archive_);
    if (!WorktimeRules::Load(book, &rules, error))
        return false;
    Evaluated evaluated;
    // Must be set before evaluate() so `work` reaches back far enough for the checks.
    evaluated.lookBack = WorktimeChecks::LookBack(rules, from);
    if (!evaluate(ident, from, to, &evaluated, error))
        return false;
    std::vector<archive::ReadoutNote> notes;
    // The readout checks need each full memory's last entry, so it is looked up here; missingDays
    // looks it up again on its own copy.
    if (!notesOf(ident, from, &notes, error) || !archive::WorktimeBook(archive_).lastEntries(&notes, error))
        return false;
    std::vector<FlaggedDay> flagged;
    dayChecks(ident, evaluated.work, rules, &flagged);
    WorktimeChecks::OfReadouts(notes, [this](std::int32_t i, QDate d) { return workday(i, d); }, from, to, &flagged);
    if (!missingDays(ident, from, to, evaluated.work, notes, &flagged, error))
        return false;

    std::vector<archive::Correction> corrections;
    if (!archive::Corrections::Read(archive_, ident, from, to, false, &corrections, error))
        return false;

    *sheet = MonthSheet{};
    sheet->officeName = calendar_.office();
    sheet->personName = name;
    sheet->ident = ident;
    sheet->year = year;
    sheet->month = month;
    // Columns are only the keys with time in this month; `work` holds no day after `to`, and days
    // before `from` are skipped.
    std::set<int> keys;
    for (const auto& [date, work] : evaluated.work)
        if (date >= from)
            for (const auto& [key, amount] : work.keySeconds)
                if (amount > 0)
                    keys.insert(key);
    for (const int key : keys) {
        const auto known = evaluated.keyNames.find(key);
        sheet->activities.push_back({key, known != evaluated.keyNames.end() ? known->second : QString()});
    }
    for (std::size_t i = 0; i < evaluated.days.size(); ++i) {
        SheetDay day = evaluated.days[i];
        const auto work = evaluated.work.find(day.date);
        // One entry per month column, 0 where the day lacks the key, so every row has the same
        // columns in the same order.
        day.activitySeconds.clear(); // from the day's keys to the month's columns
        for (const int key : keys) {
            std::int64_t seconds = 0;
            if (work != evaluated.work.end())
                if (const auto amount = work->second.keySeconds.find(key); amount != work->second.keySeconds.end())
                    seconds = amount->second;
            day.activitySeconds.push_back(seconds);
        }
        // Flags on days before `from` match no sheet day and so drop out here.
        for (const FlaggedDay& f : flagged)
            if (f.date == day.date)
                day.flags << f.reason;
        for (const archive::Correction& c : corrections)
            if (c.day == day.date)
                day.corrections << CorrectionNote(c);
        if (!day.flags.isEmpty())
            day.marks |= Flagged;
        sheet->workedSeconds += day.workedSeconds;
        sheet->targetSeconds += day.targetSeconds;
        sheet->creditedSeconds += day.creditedSeconds;
        sheet->differenceSeconds += day.differenceSeconds;
        sheet->payoutSeconds += day.payoutSeconds;
        sheet->days.push_back(std::move(day));
    }
    sheet->balanceBeforeSeconds = evaluated.balanceBefore;
    const ShownMonth shown = ShownFigures::OfMonth(*sheet);
    // The closing balance is built from the shown difference and payout in minutes, so it agrees
    // with the sheet's rounded rows.
    sheet->balanceAfterSeconds = evaluated.balanceBefore + (shown.sum.amounts.difference - shown.payout) * 60;
    sheet->buckets = PayrollBuckets::OfMonth(ident, from, evaluated.days, evaluated.work, calendar_).values;
    return true;
}

bool WorktimeEvaluation::buckets(std::int32_t ident, int year, int month, PersonMonthBuckets* result, QString* error)
{
    const QDate from(year, month, 1);
    if (!from.isValid()) {
        *error = QStringLiteral("Archiv: Den Monat %1.%2 gibt es nicht.").arg(month).arg(year);
        return false;
    }
    Evaluated evaluated;
    // Runs no checks, so the default lookBack of 1 is enough.
    if (!evaluate(ident, from, from.addMonths(1).addDays(-1), &evaluated, error))
        return false;
    *result = PayrollBuckets::OfMonth(ident, from, evaluated.days, evaluated.work, calendar_);
    return true;
}

// Sums consecutive days into periods by their period start, clipped to `from`: weekly from a
// Wednesday makes the first period begin on that Wednesday. It relies on `days` being in date
// order; a new period opens whenever the start changes.
void WorktimeEvaluation::sumPeriods(const Evaluated& evaluated, QDate from, records::SummaryPeriod by,
                                    std::vector<TargetPeriod>* periods)
{
    periods->clear();
    std::int64_t balance = evaluated.balanceBefore;
    for (const SheetDay& day : evaluated.days) {
        const QDate start = std::max(records::PeriodStart(day.date, by), from);
        if (periods->empty() || periods->back().start != start) {
            periods->emplace_back();
            periods->back().start = start;
        }
        TargetPeriod& p = periods->back();
        p.workedSeconds += day.workedSeconds;
        p.targetSeconds += day.targetSeconds;
        p.creditedSeconds += day.creditedSeconds;
        p.differenceSeconds += day.differenceSeconds;
        const ShownAmounts shown = ShownFigures::OfDay(day);
        p.shown += shown;
        p.rounded = p.rounded || ShownFigures::Rounded(day);
        p.marks |= day.marks;
        if (day.marks & (PublicHoliday | CompanyHoliday))
            p.holidayName = day.holidayName;
        if (const auto work = evaluated.work.find(day.date); work != evaluated.work.end()) {
            std::vector<std::int64_t> seconds;
            for (const auto& [key, amount] : work->second.keySeconds)
                seconds.push_back(amount);
            // Distributes the day's key seconds into minutes; the second loop walks the same map
            // in the same order, so minutes[i] belongs to the i-th key.
            const std::vector<std::int64_t> minutes = ShownFigures::Distribute(seconds);
            std::size_t i = 0;
            for (const auto& [key, amount] : work->second.keySeconds) {
                // Keys start at 1, so key 1 fills slot 0.
                p.keySeconds[static_cast<std::size_t>(key - 1)] += amount;
                p.keyMinutes[static_cast<std::size_t>(key - 1)] += minutes[i++];
            }
        }
        balance += ShownFigures::BalanceChange(day) * 60;
        // The period ends up with the balance after its last day.
        p.balanceSeconds = balance;
    }
}

bool WorktimeEvaluation::periods(std::int32_t ident, QDate from, QDate to, records::SummaryPeriod by,
                                 std::vector<TargetPeriod>* periods, QString* error)
{
    // The result is emptied first, so a failure leaves no stale periods.
    periods->clear();
    Evaluated evaluated;
    if (!evaluate(ident, from, to, &evaluated, error))
        return false;
    sumPeriods(evaluated, from, by, periods);
    return true;
}

bool WorktimeEvaluation::person(std::int32_t ident, QDate from, QDate to, records::SummaryPeriod by,
                                PersonEvaluation* result, QString* error)
{
    // The summary takes the rows PersonSummaries would select: from the evening before `from`
    // to the day after `to`.
    const QDate first = from.addDays(-1);
    WorktimeRules rules;
    archive::WorktimeBook book(archive_);
    if (!WorktimeRules::Load(book, &rules, error))
        return false;
    Evaluated evaluated;
    evaluated.lookBack = WorktimeChecks::LookBack(rules, from);
    // Whether a work period is open when they begin, as PersonSummaries asks it.
    bool open = false;
    // The summary learns of an open period before its first row is added, as evaluate() does for
    // PersonDays.
    if (!archive::CorrectedRows::OpenAt(archive_, ident, first, &open, error))
        return false;
    if (open)
        result->summary.beginInsidePeriod();
    if (!evaluate(ident, from, to, &evaluated, error, [&](const archive::ArchiveRecord& r) {
            // evaluate() reads from further back for the checks; only rows starting from the
            // evening before `from` through the day after `to` go into the summary.
            if (r.start.day >= first && r.start.day <= to.addDays(1))
                result->summary.add(r);
        }))
        return false;
    result->summary.finish();
    sumPeriods(evaluated, from, by, &result->periods);
    result->flagged.clear();
    dayChecks(ident, evaluated.work, rules, &result->flagged);
    // Flags from the look-back days are dropped; missingDays already starts at `from`.
    std::erase_if(result->flagged, [&](const FlaggedDay& f) { return f.date < from; });
    std::vector<archive::ReadoutNote> notes;
    if (!notesOf(ident, from, &notes, error) ||
        !missingDays(ident, from, to, evaluated.work, notes, &result->flagged, error))
        return false;
    // The stable sort orders by date and keeps the checks' order within a day.
    std::stable_sort(result->flagged.begin(), result->flagged.end(),
                     [](const FlaggedDay& a, const FlaggedDay& b) { return a.date < b.date; });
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
    // A single ident replaces the list.
    if (filter.ident)
        asked = {*filter.ident};
    // Every person with rows, also one without any in the days asked for: those days may be
    // lost to a full memory, or owe without a record.
    if (asked.empty() && !idents(QDate(), QDate(), &asked, error))
        return false;
    // Sorted and made unique so each person is checked once.
    std::sort(asked.begin(), asked.end());
    asked.erase(std::unique(asked.begin(), asked.end()), asked.end());
    WorktimeRules rules;
    archive::WorktimeBook book(archive_);
    if (!WorktimeRules::Load(book, &rules, error))
        return false;
    const int lookBack = WorktimeChecks::LookBack(rules, filter.from);
    for (const std::int32_t ident : asked) {
        PersonDays days(filter.from.isValid() ? filter.from.addDays(-lookBack) : QDate(), filter.to);
        archive::ArchiveFilter rows;
        rows.ident = ident;
        // One more day back catches a period begun the evening before the look-back's first day.
        rows.from = filter.from.isValid() ? filter.from.addDays(-lookBack - 1) : QDate();
        rows.to = filter.to.isValid() ? filter.to.addDays(1) : QDate();
        bool open = false;
        // OpenAt is asked only with a lower bound; without one, reading starts at the person's
        // first row.
        if (rows.from.isValid() && !archive::CorrectedRows::OpenAt(archive_, ident, rows.from, &open, error))
            return false;
        if (open)
            days.beginInsidePeriod();
        if (!archive::CorrectedRows::Each(archive_, rows, [&](const archive::ArchiveRecord& r) {
                days.add(r);
                return true;
            }, error))
            return false;
        days.finish();
        std::vector<FlaggedDay> found;
        dayChecks(ident, days.days(), rules, &found);
        std::erase_if(found, [&](const FlaggedDay& f) { return filter.from.isValid() && f.date < filter.from; });
        std::vector<archive::ReadoutNote> own;
        // Invalid filter bounds let missingDays run from the balance start to today.
        if (!notesOf(ident, filter.from, &own, error) || !missingDays(ident, filter.from, filter.to, days.days(), own, &found, error))
            return false;
        flagged->insert(flagged->end(), found.begin(), found.end());
    }
    // The readout checks run once for all persons, and then everything is sorted by person and
    // date.
    if (!readoutChecks(asked, filter.from, filter.to, flagged, error))
        return false;
    std::stable_sort(flagged->begin(), flagged->end(), [](const FlaggedDay& a, const FlaggedDay& b) {
        return std::tie(a.ident, a.date) < std::tie(b.ident, b.date);
    });
    return true;
}

bool WorktimeEvaluation::readoutChecks(const std::vector<std::int32_t>& idents, QDate from, QDate to,
                                       std::vector<FlaggedDay>* flagged, QString* error)
{
    // Sorted idents make the joined notes come out ordered by ident, as OfReadouts needs; each
    // person's readouts arrive as WorktimeBook gives them.
    std::vector<std::int32_t> asked = idents;
    std::sort(asked.begin(), asked.end());
    asked.erase(std::unique(asked.begin(), asked.end()), asked.end());
    std::vector<archive::ReadoutNote> notes;
    for (const std::int32_t ident : asked) {
        std::vector<archive::ReadoutNote> own;
        if (!notesOf(ident, from, &own, error))
            return false;
        notes.insert(notes.end(), own.begin(), own.end());
    }
    // The last entries are looked up for all notes in one call.
    if (!archive::WorktimeBook(archive_).lastEntries(&notes, error))
        return false;
    WorktimeChecks::OfReadouts(notes, [this](std::int32_t i, QDate d) { return workday(i, d); }, from, to, flagged);
    return true;
}

} // namespace worktime
