#pragma once
// Working time against target time for the persons of an archive: per day Ist (the key time
// of the work periods begun that day, PersonDays), Soll (TargetCalendar), the credit of an
// absence (what of the Soll the Ist leaves), the difference, and the overtime balance
// running from the person's opening balance (at the start of its day; without one, 0 at the
// start of the month of the person's first row) from day to day, month to month. The
// balance adds each day's difference as it is shown (ShownFigures), so it is whole minutes
// and every output that shows it agrees with the lines it shows.
//
// The balance starts from the last month end before the days asked for whose Saldo is known:
// a closed month's, or a checkpoint the archive keeps (archive::BalanceCheckpoints); the
// month ends of the past that it passes on its way are kept there for the next reader. The
// figures are the same as from the first month.
//
// Reads the rows of one person at a time (Archive::each): memory grows with the days asked
// for, never with the archive.
#include "archive/Archive.h"
#include "archive/BalanceCheckpoints.h"
#include "archive/Correction.h"
#include "archive/PersonSummary.h"
#include "records/SummaryPeriod.h"
#include "worktime/MonthSheet.h"
#include "worktime/PayrollBuckets.h"
#include "worktime/ShownFigures.h"
#include "worktime/TargetCalendar.h"
#include "worktime/WorktimeChecks.h"

#include <QDate>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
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
    std::array<std::int64_t, 20> keySeconds{}; // key F1..F20: the days' exact seconds, summed
    std::array<std::int64_t, 20> keyMinutes{}; // the same as the days show them (Distribute), summed
    unsigned marks = NoMark;                    // the DayMark bits of its days
    QString holidayName;                        // the name of its last public or company holiday
};

// What the archive window shows of one person, from one reading of the person's rows: the
// Auswertung's sums of the days asked for (the sums PersonSummaries gives), the periods with
// target time, and the days the checks of the rows flag (the readouts' checks apart:
// WorktimeEvaluation::readoutChecks).
struct PersonEvaluation {
    PersonEvaluation(QDate from, QDate to) : summary(from, to) {}

    archive::PersonSummary summary;
    std::vector<TargetPeriod> periods;
    std::vector<FlaggedDay> flagged; // from `from` to `to`, in date order
};

class WorktimeEvaluation {
public:
    // `calendar` must outlive the evaluation.
    WorktimeEvaluation(archive::Archive& archive, const TargetCalendar& calendar);

    // `ident`'s month (every calendar day) with the checks' flags and its hour buckets
    // (buckets() of the same days); `name` as the person is shown (empty: the ident). False with *error when the archive could not be read.
    bool month(std::int32_t ident, const QString& name, int year, int month, MonthSheet* sheet, QString* error);

    // `ident`'s days from `from` to `to` summed per period of `by`, with the balance at the
    // end of each. An empty result for a person without rows.
    bool periods(std::int32_t ident, QDate from, QDate to, records::SummaryPeriod by, std::vector<TargetPeriod>* periods,
                 QString* error);

    // `ident`'s hour buckets of the month (PayrollBuckets), from the days month() shows.
    bool buckets(std::int32_t ident, int year, int month, PersonMonthBuckets* result, QString* error);

    // periods() of `ident` with the sums and the checks of its rows over the same days, its
    // rows read once. `result` made for the same `from` and `to`.
    bool person(std::int32_t ident, QDate from, QDate to, records::SummaryPeriod by, PersonEvaluation* result,
                QString* error);

    // The idents that have rows from `from` to `to` (null: no bound), in order.
    bool idents(QDate from, QDate to, std::vector<std::int32_t>* idents, QString* error);

    // Every check of the persons the filter lets through (every person with rows when it names
    // none), over its days, in ident and date order.
    bool check(const archive::ArchiveFilter& filter, std::vector<FlaggedDay>* flagged, QString* error);
    // The checks of the readouts of `idents` (memory full, days no readout holds) over `from`
    // to `to` (null: no bound), added to *flagged.
    bool readoutChecks(const std::vector<std::int32_t>& idents, QDate from, QDate to, std::vector<FlaggedDay>* flagged,
                       QString* error);

    // A corrected day's note on the timesheet: "korrigiert, Ende gesetzt (...): REASON".
    static QString CorrectionNote(const archive::Correction& c);

    // Whether the balance starts from the checkpoints the archive keeps (archive::
    // BalanceCheckpoints), and keeps those it makes; on unless a check of them asks for the
    // figures from the first month.
    void useCheckpoints(bool use) { useCheckpoints_ = use; }

private:
    struct Evaluated;
    // The checkpoints of a person that hold for this evaluation: those of months before
    // `before` (today's month), `keep` when more may be stored.
    struct Checkpoints {
        archive::BalanceCheckpoints::Balances stored;
        QDate before;
        bool keep = false;
    };
    Checkpoints readCheckpoints(std::int32_t ident);
    // The days from `from` to `to` of `ident`, each a SheetDay without flags, the balance
    // at the start of `from`, and the day facts the checks look at.
    // `alsoEach` sees every row read.
    bool evaluate(std::int32_t ident, QDate from, QDate to, Evaluated* result, QString* error,
                  const std::function<void(const archive::ArchiveRecord&)>& alsoEach = {});
    static void sumPeriods(const Evaluated& evaluated, QDate from, records::SummaryPeriod by,
                           std::vector<TargetPeriod>* periods);
    bool balanceStart(std::int32_t ident, archive::OpeningBalance* start, bool* any, QString* error);
    // The days from `from` to `to` (null: no bound) that count for `ident`'s balance up to
    // today, owe and have no record in `work` (WorktimeChecks::OfMissingDays); `notes` the
    // ident's readouts.
    bool missingDays(std::int32_t ident, QDate from, QDate to, const std::map<QDate, DayWork>& work,
                     const std::vector<archive::ReadoutNote>& notes, std::vector<FlaggedDay>* flagged, QString* error);
    // The readout notes of `ident` the checks of its days from `from` (null: every day) need.
    bool notesOf(std::int32_t ident, QDate from, std::vector<archive::ReadoutNote>* notes, QString* error);
    bool workday(std::int32_t ident, QDate date) const;
    WorktimeChecks::Marks marks() const;
    // The checks of `ident`'s days in `work` (WorktimeChecks: OfDays, OfAbsences, OfAverage,
    // OfSundays) under the book's rules, added to *flagged.
    void dayChecks(std::int32_t ident, const std::map<QDate, DayWork>& work, const WorktimeRules& rules,
                   std::vector<FlaggedDay>* flagged) const;

    archive::Archive& archive_;
    const TargetCalendar& calendar_;
    bool useCheckpoints_ = true;
};

} // namespace worktime
