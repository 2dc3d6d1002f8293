#pragma once
// The rows of one person (one ident) fed to the readout core's sums (TimeSummary), the key
// time on the days the working-time book gives it: a work period's key time on the day the
// period began (WorkPeriods), a night shift on its evening's day; a period longer than 16
// hours, and only such, cut at local midnight as a readout's events are (LocalDayCutter, as
// DayAmountsOf). Each day total is the day amount it is; each state counts on its own day.
// Only the days from `from` to `to` count, so that a period cut by them counts only its days
// inside. What it holds grows with the days and keys of the person, never with the rows: the
// seconds of one key on one day are kept as one amount; each state stays an occurrence of
// its own, as the sums count them.
#include "archive/ArchiveRecord.h"
#include "archive/WorkPeriods.h"
#include "records/LocalDayCutter.h"
#include "records/SummaryColumns.h"
#include "records/TimeSummary.h"

#include <QDate>

#include <array>
#include <map>
#include <utility>
#include <vector>

namespace archive {

class PersonSummary : private WorkPeriods::Sink {
public:
    PersonSummary(QDate from, QDate to); // null: no bound

    // The rows to come begin inside a work period begun before them (WorkPeriods).
    void beginInsidePeriod() { periods_.beginInsidePeriod(); }
    void add(const ArchiveRecord& r);
    // Counts the work period the rows ended in; call once after the last row, before what
    // follows is asked.
    void finish();
    // No amount on a day that counts.
    bool empty() const { return !first_.isValid(); }
    records::TimeSummary summary(records::SummaryPeriod kind) const;
    // The keys the rows name, each with its name as it was last, in key order.
    std::vector<records::KeyColumn> keys() const;
    // The state columns of the person's table: left out when the rows hold day totals only
    // (daily statistics records no states).
    records::StateColumns states() const
    {
        return events_ ? records::StateColumns::Shown : records::StateColumns::Left;
    }
    // The first and last day with an amount; null when none.
    QDate firstDay() const { return first_; }
    QDate lastDay() const { return last_; }

private:
    void row(const ArchiveRecord& r, const WorkPeriods::Period* period) override;
    void take(const records::DayAmount& amount);
    void keepDay(); // the current day's key seconds into keySeconds_

    QDate from_, to_, first_, last_;
    std::map<std::pair<qint64, int>, std::uint64_t> keySeconds_; // (julian day, key) -> seconds
    // The seconds per key of the day the rows are at (they come in start order), kept apart
    // until the next day begins: one map entry per day and key, not one look-up per row.
    qint64 current_ = 0; // julian day; 0 none
    std::array<std::uint64_t, 20> currentSeconds_{};
    std::array<bool, 20> currentUsed_{};
    records::LocalDayCutter days_;
    WorkPeriods periods_;
    std::vector<records::DayAmount> states_;
    std::map<int, QString> names_;
    bool events_ = false;
};

} // namespace archive
