#pragma once
// Working time as the outputs show it, so that what is shown adds up: a day's exact seconds
// of work are rounded once to the minute, and that is the day's Ist; its time per activity
// (key) is that Ist distributed over the keys (Distribute), so that a timesheet line and the
// Auswertung's day add up to it; Soll, Gutschrift and Pause are rounded on their own (Soll,
// Gutschrift and opening balances are whole minutes already); the day's Differenz comes from
// the shown ones (Ist + Gutschrift - Soll); a period's figures are the sums of its days' shown
// ones, per key too; a Saldo the previous Saldo plus the shown Differenz, less overtime paid out; a "Summe" the sum
// of the lines above it.
//
// The day is the unit because it is the timesheet's line: the same day then has the same
// Saldo in every output, per day, week or month, and the balance a month's timesheet
// carries in is the one the previous month's timesheet showed as its end. The summary,
// the archive window, the timesheet and the spreadsheet all take their figures from here.
#include "worktime/MonthSheet.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace worktime {

// Whole minutes, signed where a difference can be negative.
struct ShownAmounts {
    std::int64_t worked = 0;     // Ist: time worked, without the credit of an absence
    std::int64_t credited = 0;   // Gutschrift: what Urlaub/Krank credits of the Soll
    std::int64_t target = 0;     // Soll
    std::int64_t difference = 0; // worked + credited - target
    bool operator==(const ShownAmounts&) const = default;
    ShownAmounts& operator+=(const ShownAmounts& day);
};

// One line of a timesheet in whole minutes.
struct ShownDay {
    std::int64_t breaks = 0;
    std::vector<std::int64_t> activities; // one per MonthSheet::activities, adding up to Ist
    ShownAmounts amounts;
};

// A month sheet's figures as its outputs show them.
struct ShownMonth {
    std::vector<ShownDay> days;      // one per MonthSheet::days
    ShownDay sum;                    // "Summe": the days' shown figures summed
    std::int64_t balanceBefore = 0;  // "Saldo Vormonat"
    std::int64_t payout = 0;         // "Ausgezahlt": overtime paid out in the month
    std::int64_t balanceAfter = 0;   // "Saldo": balanceBefore + sum.amounts.difference - payout
    bool rounded = false;            // a figure shown differs from its exact seconds
};

class ShownFigures {
public:
    // The nearest whole minute, half a minute away from zero (as Hours::Text rounds).
    static std::int64_t Minutes(std::int64_t seconds);
    // The minutes shown for the parts of one day's work (the seconds of its keys, none
    // negative, in key order): they add up to the day's seconds rounded once (Minutes of their
    // sum). Each part gets its whole minutes; the minutes left go one each to the parts with
    // the largest rest of seconds, the earlier part first among equal rests.
    static std::vector<std::int64_t> Distribute(const std::vector<std::int64_t>& seconds);
    // The day's amounts as shown: Ist its workedSeconds rounded once.
    static ShownAmounts OfDay(const SheetDay& day);
    // What the day changes the balance by, in minutes: its shown Differenz, less what was paid
    // out on it (the month's payout, on its last day). Every balance adds these, day by day.
    static std::int64_t BalanceChange(const SheetDay& day);
    // Whether one of the day's amounts is not a whole minute.
    static bool Rounded(const SheetDay& day);
    // Every figure of `sheet` as shown; the balances from the sheet's balance carried in.
    static ShownMonth OfMonth(const MonthSheet& sheet);
    // The sentence below a table whose figures were rounded ("Summen der gerundeten Werte").
    static const QString& RoundingNote();
};

} // namespace worktime
