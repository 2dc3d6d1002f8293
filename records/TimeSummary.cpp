/*
 * Folds day amounts into one row per period plus a totals row. Key codes 1..20 add seconds per key
 * and to the row's total, state codes add one to a count, and every other code is dropped. Rows
 * are gathered in a map keyed by the Julian day of their period's first day, so they come out in
 * time order. FromEvents and FromImage only turn their input into day amounts and pass it on.
 */
#include "records/TimeSummary.h"

#include "records/DataImage.h"

#include <map>

namespace records {

namespace {

// Maps a state code to its SummaryState index, 0..3, and any other code to -1.
int stateIndex(int code)
{
    switch (code) {
    case DataImage::kStateU: return static_cast<int>(SummaryState::U);
    case DataImage::kStateAutoU: return static_cast<int>(SummaryState::AutoU);
    case DataImage::kStateAus: return static_cast<int>(SummaryState::Aus);
    case DataImage::kStateEin: return static_cast<int>(SummaryState::Ein);
    default: return -1;
    }
}

bool counts(int code) { return (code >= 1 && code <= 20) || stateIndex(code) >= 0; }

// Adds one amount that counts to a row.
void add(SummaryRow& row, const DayAmount& a)
{
    if (a.code >= 1 && a.code <= 20) {
        row.keySeconds[static_cast<std::size_t>(a.code - 1)] += a.seconds;
        row.seconds += a.seconds;
    } else {
        // add is only called for amounts that counts() accepts, so a code outside 1..20 is a state
        // and its index is 0..3 here.
        ++row.stateCounts[static_cast<std::size_t>(stateIndex(a.code))];
    }
}

} // namespace

TimeSummary TimeSummary::FromDayAmounts(const std::vector<DayAmount>& amounts, SummaryPeriod kind)
{
    TimeSummary summary;
    summary.kind_ = kind;
    // Ordered by Julian day, so iterating the map gives periods in ascending order, whatever order
    // the amounts came in.
    std::map<qint64, SummaryRow> periods;
    // Amounts come in runs of the same day; the period of the run is looked up once.
    QDate lastDay;
    SummaryRow* row = nullptr;
    for (const DayAmount& a : amounts) {
        if (!counts(a.code))
            continue;
        // The pointer stays valid because std::map never moves its elements on insertion. A day
        // seen again after another day simply finds the same row once more.
        if (!row || a.day != lastDay) {
            lastDay = a.day;
            const QDate start = PeriodStart(a.day, kind);
            row = &periods[start.toJulianDay()];
            row->start = start;
        }
        add(*row, a);
        // The totals row gets every counted amount too, but its start stays a null date.
        add(summary.totals_, a);
    }
    summary.rows_.reserve(periods.size());
    for (const auto& [day, period] : periods)
        summary.rows_.push_back(period);
    return summary;
}

TimeSummary TimeSummary::FromEvents(const std::vector<WorkEvent>& events, SummaryPeriod kind)
{
    return FromDayAmounts(DayAmountsOf(events), kind);
}

TimeSummary TimeSummary::FromImage(const DataImage& image, SummaryPeriod kind, std::time_t now)
{
    // Event recording sums its events, which include states. Daily statistics use day totals,
    // dated with `now` when the readout needs it.
    if (image.eventRecording())
        return FromEvents(WorkEventsOf(image), kind);
    return FromDayAmounts(DayTotalsOf(image, now), kind);
}

} // namespace records
