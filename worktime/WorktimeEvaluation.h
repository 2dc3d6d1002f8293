#pragma once
// Working time against target time for the persons of an archive: per day Ist (the key time,
// events cut at midnight as the sums cut them), Soll (TargetCalendar), the credit of an
// absence, the difference, and the overtime balance running from the person's opening
// balance (at the start of its day; without one, 0 at the start of the month of the
// person's first row) from day to day, month to month. The balance adds each day's
// difference as it is shown (ShownFigures), so it is whole minutes and every output that
// shows it agrees with the lines it shows.
//
// Reads the rows of one person at a time (Archive::each): memory grows with the days asked
// for, never with the archive.
#include "archive/Archive.h"
#include "readout/core/SummaryPeriod.h"
#include "worktime/MonthSheet.h"
#include "worktime/ShownFigures.h"
#include "worktime/TargetCalendar.h"
#include "worktime/WorktimeChecks.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <vector>

namespace worktime {

// One period of a summary with target time.
struct TargetPeriod {
    QDate start;                  // the period's first day (inside the days asked for)
    std::int64_t workedSeconds = 0;
    std::int64_t targetSeconds = 0;
    std::int64_t creditedSeconds = 0;
    std::int64_t differenceSeconds = 0;
    std::int64_t balanceSeconds = 0; // at the end of the period (whole minutes)
    ShownAmounts shown;              // the period's days as shown, summed
    bool rounded = false;            // a day's shown figure differs from its seconds
};

class WorktimeEvaluation {
public:
    // `calendar` must outlive the evaluation.
    WorktimeEvaluation(archive::Archive& archive, const TargetCalendar& calendar);

    // `ident`'s month (every calendar day) with the checks' flags; `name` as the person is
    // shown (empty: the ident). False with *error when the archive could not be read.
    bool month(std::int32_t ident, const QString& name, int year, int month, MonthSheet* sheet, QString* error);

    // `ident`'s days from `from` to `to` summed per period of `by`, with the balance at the
    // end of each. An empty result for a person without rows.
    bool periods(std::int32_t ident, QDate from, QDate to, hlminid::SummaryPeriod by, std::vector<TargetPeriod>* periods,
                 QString* error);

    // The idents that have rows from `from` to `to` (null: no bound), in order.
    bool idents(QDate from, QDate to, std::vector<std::int32_t>* idents, QString* error);

    // Every check of the persons the filter lets through, over its days, in ident and date
    // order.
    bool check(const archive::ArchiveFilter& filter, std::vector<FlaggedDay>* flagged, QString* error);

private:
    struct Evaluated;
    // The days from `from` to `to` of `ident`, each a SheetDay without flags, the balance
    // at the start of `from`, and the day facts the checks look at.
    bool evaluate(std::int32_t ident, QDate from, QDate to, Evaluated* result, QString* error);
    bool balanceStart(std::int32_t ident, archive::OpeningBalance* start, bool* any, QString* error);
    bool workday(std::int32_t ident, QDate date) const;

    archive::Archive& archive_;
    const TargetCalendar& calendar_;
};

} // namespace worktime
