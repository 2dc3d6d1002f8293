#pragma once
// One sheet's table as text: the header in lines (a key above its name, a long name in two
// lines), a row per day, the totals; which columns are left-aligned; the notes of the
// flagged days. QtCore only: the page layout measures these texts.
#include "worktime/MonthSheet.h"

#include <QStringList>

#include <utility>
#include <vector>

namespace timesheet {

struct SheetTable {
    std::vector<QStringList> header; // the column titles last
    QStringList titles;
    std::vector<bool> left;
    std::vector<QStringList> days;
    std::vector<bool> weekend;
    QStringList totals;
    QString balanceBefore; // "Saldo Vormonat"
    QString payout;        // "Ausgezahlt": the overtime paid out, negative; empty when none
    QString balanceAfter;  // "Saldo": balanceBefore, the Differenz of the totals and the payout
    // "Lohnarten": each bucket of the month with a value, its name and its hours ("H:MM") or
    // days, in the buckets' order; empty when the sheet has none.
    std::vector<std::pair<QString, QString>> buckets;
    QStringList notes;
    bool rounded = false; // a duration shown differs from its exact seconds

    // The table of `sheet`.
    static SheetTable Of(const worktime::MonthSheet& sheet);
};

} // namespace timesheet
