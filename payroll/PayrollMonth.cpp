/*
 * Turns per-person bucket values into payroll lines, joined with the setup and the names, then
 * sorts them. Zero values are dropped. A missing setting leaves an empty text or wage type 0. A
 * stable sort on a tuple key orders persons by personnel number and each person's lines by the
 * bucket's position in PayrollBuckets::All.
 */
#include "payroll/PayrollMonth.h"

#include <algorithm>
#include <tuple>

namespace payroll {

namespace {

// The bucket's index in All; a bucket not in All gets all.size() and sorts after the rest.
int bucketOrder(worktime::PayrollBucket bucket)
{
    const std::vector<worktime::PayrollBucket>& all = worktime::PayrollBuckets::All();
    return static_cast<int>(std::find(all.begin(), all.end(), bucket) - all.begin());
}

// Digits compare as numbers (a personnel number "42" before "100"), none after all.
auto orderKey(const PayrollLine& line)
{
    bool numeric = false;
    const qlonglong number = line.personnelNumber.toLongLong(&numeric);
    // Compared left to right: empty numbers (true) after set ones, then the numeric value with
    // non-numeric text as 0, then the text, ident and bucket; "42" (false,42) before "100"
    // (false,100), "A1" (false,0) before "1" (false,1), "007" before "7" by text.
    return std::make_tuple(line.personnelNumber.isEmpty(), numeric ? number : 0, line.personnelNumber, line.ident,
                           bucketOrder(line.bucket));
}

} // namespace

PayrollMonth PayrollMonth::Make(QDate month, const std::vector<worktime::PersonMonthBuckets>& buckets,
                                const PayrollSetup& setup, const std::map<std::int32_t, QString>& names)
{
    // The stored month is always the first day, whatever day is passed in.
    PayrollMonth made{QDate(month.year(), month.month(), 1), setup.adviser, setup.client, {}};
    for (const worktime::PersonMonthBuckets& person : buckets)
        for (const auto& [bucket, value] : person.values) {
            // Only exact zeros are skipped; negative values become lines.
            if (value == 0)
                continue;
            PayrollLine line;
            line.ident = person.ident;
            const auto name = names.find(person.ident);
            line.name = name != names.end() ? name->second : QString();
            const auto number = setup.personnelNumbers.find(person.ident);
            line.personnelNumber = number != setup.personnelNumbers.end() ? number->second : QString();
            const auto centre = setup.costCentres.find(person.ident);
            line.costCentre = centre != setup.costCentres.end() ? centre->second : QString();
            line.bucket = bucket;
            const auto wageType = setup.wageTypes.find(bucket);
            line.wageType = wageType != setup.wageTypes.end() ? wageType->second : 0;
            line.value = value;
            made.lines.push_back(line);
        }
    // Stable, so lines with equal keys keep the order in which they were made.
    std::stable_sort(made.lines.begin(), made.lines.end(),
                     [](const PayrollLine& a, const PayrollLine& b) { return orderKey(a) < orderKey(b); });
    return made;
}

} // namespace payroll
