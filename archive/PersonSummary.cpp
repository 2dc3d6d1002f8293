/*
 * Collects one person's amounts for a span of days. add records key names and passes each row,
 * together with this summary, to periods_, and finish closes that off. row sorts rows into
 * whole-day amounts, state occurrences and key seconds, which are either kept on the day of their
 * work period or cut across local days. take keeps the key seconds of one running day in per-code
 * slots and moves them into keySeconds_ when the day changes. summary joins those days, the
 * running day and the states.
 */
#include "archive/PersonSummary.h"

#include "records/DayAmount.h"

namespace archive {

PersonSummary::PersonSummary(QDate from, QDate to) : from_(from), to_(to) {}

void PersonSummary::add(const ArchiveRecord& r)
{
    // Codes 1 to 20 are keys; a later row's name for a code replaces the earlier one.
    if (r.code >= 1 && r.code <= 20)
        names_[r.code] = r.name;
    if (!r.day)
        events_ = true;
    periods_.add(r, *this);
}

void PersonSummary::finish() { periods_.finish(*this); }

void PersonSummary::row(const ArchiveRecord& r, const WorkPeriods::Period* period)
{
    const bool key = r.code >= 1 && r.code <= 20;
    // A whole-day row counts its full duration on its start day.
    if (r.day) {
        take({r.start.day, r.code, r.duration});
        return;
    }
    if (r.start.skipped)
        return; // a time the clock never showed: no moment to cut from
    if (!key) {
        take({r.start.day, r.code, 0}); // a state: one occurrence on its day
        return;
    }
    // A period that was not cut keeps the whole duration on the period's day. Otherwise the
    // seconds are split at midnight, so 22:00 plus four hours gives 7200 seconds on each of two
    // days.
    if (period && !period->cut) {
        take({period->day, r.code, r.duration});
        return;
    }
    // As DayAmountsOf: a key event's seconds on each day it touches.
    days_.cut(r.start.moment, r.duration,
              [&](const records::LocalDayCutter::Piece& piece) { take({piece.day, r.code, piece.seconds}); });
}

void PersonSummary::take(const records::DayAmount& amount)
{
    // Null bounds leave that side open; amounts on an invalid day are dropped.
    if (!amount.day.isValid() || (from_.isValid() && amount.day < from_) || (to_.isValid() && amount.day > to_))
        return;
    if (amount.code >= 1 && amount.code <= 20) {
        const qint64 julian = amount.day.toJulianDay();
        // Moving to another day flushes the running one. keySeconds_ adds with +=, so a day that
        // comes back later still sums correctly.
        if (julian != current_) {
            keepDay();
            current_ = julian;
        }
        // Code 1 goes in slot 0 and code 20 in slot 19.
        const auto k = static_cast<std::size_t>(amount.code - 1);
        currentSeconds_[k] += amount.seconds;
        currentUsed_[k] = true;
    } else {
        states_.push_back(amount);
    }
    // First and last day cover keys and states alike, and Span uses them when the filter has no
    // bounds.
    if (!first_.isValid() || amount.day < first_)
        first_ = amount.day;
    if (!last_.isValid() || amount.day > last_)
        last_ = amount.day;
}

void PersonSummary::keepDay()
{
    for (std::size_t k = 0; k < currentSeconds_.size(); ++k) {
        // Only used slots are flushed, so a key with zero seconds on a day still gets its entry.
        // Every slot is reset for the next day.
        if (currentUsed_[k])
            keySeconds_[{current_, static_cast<int>(k) + 1}] += currentSeconds_[k];
        currentSeconds_[k] = 0;
        currentUsed_[k] = false;
    }
}

records::TimeSummary PersonSummary::summary(records::SummaryPeriod kind) const
{
    // Being const, summary does not flush; the running day's slots are appended separately below.
    std::vector<records::DayAmount> amounts = states_;
    amounts.reserve(amounts.size() + keySeconds_.size() + currentSeconds_.size());
    for (const auto& [dayKey, seconds] : keySeconds_)
        amounts.push_back({QDate::fromJulianDay(dayKey.first), dayKey.second, seconds});
    // The day the rows ended at; the sums add a day's amounts of one key up.
    for (std::size_t k = 0; k < currentSeconds_.size(); ++k)
        if (currentUsed_[k])
            amounts.push_back({QDate::fromJulianDay(current_), static_cast<int>(k) + 1, currentSeconds_[k]});
    return records::TimeSummary::FromDayAmounts(amounts, kind);
}

std::vector<records::KeyColumn> PersonSummary::keys() const
{
    // One column for each code a name was seen for.
    std::vector<records::KeyColumn> keys;
    for (const auto& [code, name] : names_)
        keys.push_back({code, name});
    return keys;
}

} // namespace archive
