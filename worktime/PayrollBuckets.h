#pragma once
// A person's month as payroll pays it: the hours of each wage type ("bucket"), from the same
// corrected days as the timesheet (WorktimeEvaluation::buckets), so that its hours worked are
// the timesheet's Ist.
//
// The buckets:
//   Worked         "Arbeitszeit": Ist as the timesheet shows it, each day rounded once to the
//                  minute (ShownFigures) and summed.
//   Urlaub, Krank  the Gutschrift of the days marked so; UrlaubDays, KrankDays the number of
//                  those days with a Gutschrift (a partial absence counts as a day).
//   HolidayCredit  "Feiertagsgutschrift": on a public or company holiday, the hours the weekly
//                  plan would have owed that day (the Soll the holiday took away), up to today.
//   Payout         "Ausgezahlt": overtime paid out in the month (archive::Payouts).
//   Night          "Nachtarbeit": work from 20 to 6 h by the clock, without NightEarly's hours.
//   NightEarly     "Nachtarbeit 0-4 Uhr": work from 0 to 4 h in a work period begun before that
//                  midnight. Night and NightEarly do not overlap: each is paid its own rate
//                  (25 % and 40 %).
//   Sunday         "Sonntagsarbeit": work on a Sunday, and from 0 to 4 h of the Monday in a work
//                  period begun before that midnight.
//   Holiday        "Feiertagsarbeit": work on a public holiday of the archive's Land (company
//                  holidays are none), and from 0 to 4 h of the day after in a period begun
//                  before that midnight.
//   ChristmasEveNewYearsEve "24./31.12. ab 14 Uhr": work on 24.12. and 31.12. from 14 h.
//   ChristmasMayDay "25./26.12. und 1.5.": work on these days, and from 0 to 4 h of the day
//                  after in a period begun before that midnight.
// Sunday, Holiday, ChristmasEveNewYearsEve and ChristmasMayDay do not overlap: an hour counts
// in the highest that applies (ChristmasMayDay, then Holiday and ChristmasEveNewYearsEve,
// then Sunday), as the surcharges for a Sunday and a holiday are not paid together. The night
// buckets overlap with them: an hour at 22 h on a Sunday is in Night and in Sunday, as payroll
// pays both surcharges on it.
//
// The surcharge buckets cut the work by the clock, not by the day the work period is counted
// on: a shift from Sunday 22:00 to Monday 06:30 has 22-24 h as Sunday (and Night), Monday 0-4
// h as Sunday and NightEarly, 4-6 h as Night. They count the exact seconds of the key events
// (a clock change counts the hour it adds or takes); the work period is counted in the month
// of the day it began, as its Ist. Day totals (a terminal's daily statistics) have no clock
// and count in Worked alone.
//
// Values are seconds (whole minutes for Worked, Urlaub, Krank, HolidayCredit and Payout), days
// for UrlaubDays and KrankDays. What is shown is each bucket's month rounded once to the
// minute (Shown), never summed from rounded days: a surcharge bucket's shown minutes are its
// month's exact seconds rounded.
#include "worktime/DayWork.h"
#include "worktime/MonthSheet.h"
#include "worktime/TargetCalendar.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace worktime {

enum class PayrollBucket {
    Worked,
    Urlaub,
    UrlaubDays,
    Krank,
    KrankDays,
    HolidayCredit,
    Payout,
    Night,
    NightEarly, // 0-4 h of a work period begun before midnight
    Sunday,
    Holiday,
    ChristmasEveNewYearsEve, // 24./31.12. from 14 h
    ChristmasMayDay,         // 25./26.12., 1.5.
};

struct PersonMonthBuckets {
    std::int32_t ident = 0;
    QDate month; // its first day
    // Only the buckets with a value: seconds, or days for the *Days buckets.
    std::map<PayrollBucket, std::int64_t> values;
    std::int64_t value(PayrollBucket bucket) const;
    bool operator==(const PersonMonthBuckets&) const = default;
};

class PayrollBuckets {
public:
    // Every bucket, in the order above (the order of every table and file).
    static const std::vector<PayrollBucket>& All();
    // The German name as tables, the timesheet and payroll files show it ("Arbeitszeit", ...).
    static QString Name(PayrollBucket bucket);
    // The stable key of settings and files ("worked", "urlaub", ...).
    static QString Key(PayrollBucket bucket);
    static std::optional<PayrollBucket> FromKey(const QString& key);
    // Whether the bucket counts days, not seconds.
    static bool CountsDays(PayrollBucket bucket);
    // What is shown of a month's value: minutes (rounded once, half a minute away from zero),
    // or the days themselves.
    static std::int64_t Shown(PayrollBucket bucket, std::int64_t value);
    // The shown value as text: "H:MM" of the minutes, or the number of days.
    static QString ShownText(PayrollBucket bucket, std::int64_t value);

    // The buckets of `ident`'s month (`days`: every day of the month as the evaluation made
    // them, `work` their pieces by the clock; `calendar` the one they were evaluated with).
    static PersonMonthBuckets OfMonth(std::int32_t ident, QDate month, const std::vector<SheetDay>& days,
                                      const std::map<QDate, DayWork>& work, const TargetCalendar& calendar);

    // Adds the surcharge seconds of `piece` (Night ... ChristmasMayDay) to *values (a bucket
    // only when it gains seconds). `publicHoliday` says whether a day is a public holiday of
    // the archive's Land.
    static void AddSurcharges(const ClockPiece& piece, const std::function<bool(QDate)>& publicHoliday,
                              std::map<PayrollBucket, std::int64_t>* values);
};

} // namespace worktime
