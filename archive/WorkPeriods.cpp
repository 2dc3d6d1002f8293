/*
 * Carries one person's rows through the period logic declared alongside: add sends each row
 * straight to the sink, into the held buffer, or to the sink with the current period. release and
 * end close off a period, first its held rows and then its Ended report.
 */
#include "archive/WorkPeriods.h"

#include "records/DataImage.h"

#include <algorithm>

namespace archive {

void WorkPeriods::beginInsidePeriod()
{
    open_ = true;
    holding_ = false;
    // A null day and start 0 stand for the unknown start; cut is set and nothing is held, so each
    // row goes out at once as part of a cut period.
    period_ = {QDate(), 0, true};
    lastKeyEnd_ = 0;
    lastRunning_ = false;
}

void WorkPeriods::add(const ArchiveRecord& r, Sink& sink)
{
    // Day totals and rows that are not events belong to no period, open or not.
    if (r.day || !r.start.event()) {
        sink.row(r, nullptr);
        return;
    }
    // A time the clock skipped has no moment to measure from: it begins no period.
    const bool key = r.code >= 1 && r.code <= 20 && !r.start.skipped;
    const bool aus = r.code == records::DataImage::kStateAus;
    if (!open_) {
        if (!key) {
            sink.row(r, nullptr);
            return;
        }
        open_ = holding_ = true;
        period_ = {r.start.day, r.start.moment, false};
        lastKeyEnd_ = r.start.moment;
    }
    // Only a key event's duration stretches the period: a key event of 3600 seconds reaches an
    // hour past its start, a state only its start.
    const std::int64_t reaches = r.start.moment + (key ? std::int64_t{r.duration} : 0);
    if (holding_ && reaches - period_.start > kLongest) {
        period_.cut = true;
        release(sink);
    }
    if (key) {
        lastKeyEnd_ = std::max(lastKeyEnd_, reaches);
        lastRunning_ = r.open;
    }
    if (holding_)
        held_.push_back(r);
    else
        sink.row(r, &period_);
    // The Aus row itself is placed in the period first; then held rows go out and the period ends
    // at the Aus's own start.
    if (aus) {
        release(sink);
        end(sink, true, r.start.moment);
    }
}

void WorkPeriods::finish(Sink& sink)
{
    if (!open_)
        return;
    release(sink);
    end(sink, false, lastKeyEnd_);
}

void WorkPeriods::release(Sink& sink)
{
    holding_ = false;
    for (const ArchiveRecord& r : held_)
        sink.row(r, &period_);
    held_.clear();
}

void WorkPeriods::end(Sink& sink, bool aus, std::int64_t at)
{
    open_ = false;
    // Without an Aus, running tells whether the last key event was still open.
    sink.ended({period_, at - period_.start, aus, !aus && lastRunning_});
    lastRunning_ = false;
}

} // namespace archive
