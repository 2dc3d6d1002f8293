#pragma once
// One person's month as payroll reads it: one line per calendar day with what was worked
// (first start, last end, breaks, time per activity), what was owed (target), the
// difference and the day's marks; the month's totals and the overtime balance before and
// after. Plain data: the evaluation fills it from the archive, the timesheet and the
// spreadsheet export only lay it out, so every output shows the same numbers.
//
// Durations are whole seconds (signed where a difference can be negative); a reader shows
// them through ShownFigures, so that the shown figures add up. The balances are the
// payroll's: built from each day's difference as shown, so whole minutes.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace worktime {

// Payroll's hour buckets, declared in full with their names in PayrollBuckets.h (which reads
// the month's days, so builds on this header).
enum class PayrollBucket;

// Why a day's target is what it is, or why a clerk must look at it. A day may carry several.
enum DayMark : unsigned {
    NoMark = 0,
    PublicHoliday = 1u << 0,  // target 0; `holidayName` says which
    CompanyHoliday = 1u << 1, // a day the office closed (Betriebsferien): target 0
    Vacation = 1u << 2,       // "Urlaub": credits what of the target was not worked
    Sick = 1u << 3,           // "Krank": the same
    Flagged = 1u << 4,        // see `flags` for the reasons
    HalfDay = 1u << 5,        // 24 or 31 December, half the target as the office agreed
    DayOff = 1u << 6,         // 24 or 31 December, no target as the office agreed
};

struct ActivityColumn {
    int key = 0;  // 1..20
    QString name; // the key's name; empty when not known
};

struct SheetDay {
    QDate date;
    std::optional<QTime> firstStart; // none on a day without a key event
    std::optional<QTime> lastEnd;    // none while the day has no end ("Aus" missing)
    std::int64_t breakSeconds = 0;   // time between the first start and the last end without a key
    std::vector<std::int64_t> activitySeconds; // one per MonthSheet::activities, same order
    std::int64_t workedSeconds = 0;  // Ist: time worked, the sum of activitySeconds
    std::int64_t targetSeconds = 0;  // Soll: from the plan, 0 on a holiday
    std::int64_t creditedSeconds = 0; // Gutschrift on Urlaub/Krank: the Soll less the Ist as
                                      // shown, never below 0 (whole minutes)
    std::int64_t differenceSeconds = 0; // worked + credited - target
    std::int64_t payoutSeconds = 0;  // overtime paid out in the month, on its last day: the
                                     // balance drops by it after the day's difference
    unsigned marks = NoMark;         // DayMark bits
    QString holidayName;             // the public or company holiday's name
    QStringList flags;               // a sentence per reason a clerk must look at the day
    QStringList corrections;         // a line per correction of the day, with its reason ("korrigiert")
};

struct MonthSheet {
    QString officeName;
    QString personName; // empty: the ident stands for the person
    int ident = 0;
    int year = 0;
    int month = 0; // 1..12
    std::vector<ActivityColumn> activities; // the keys that hold time this month, in key order
    std::vector<SheetDay> days;             // every calendar day of the month, in order
    std::int64_t workedSeconds = 0;
    std::int64_t targetSeconds = 0;
    std::int64_t creditedSeconds = 0;
    std::int64_t differenceSeconds = 0;
    std::int64_t payoutSeconds = 0;        // overtime paid out in the month ("Ausgezahlt")
    std::int64_t balanceBeforeSeconds = 0; // the overtime balance carried into the month
    std::int64_t balanceAfterSeconds = 0;  // before + the shown days' differences - the payout
    // The month as payroll pays it, the buckets with a value (PersonMonthBuckets::values);
    // empty when none was evaluated.
    std::map<PayrollBucket, std::int64_t> buckets;
};

} // namespace worktime
