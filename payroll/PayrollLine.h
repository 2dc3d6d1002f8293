#pragma once
// One value a payroll file carries: a person's bucket in the month with its wage type.
#include "worktime/PayrollBuckets.h"

#include <QString>

#include <cstdint>

namespace payroll {

struct PayrollLine {
    std::int32_t ident = 0;
    QString name;            // as the archive labels the person
    QString personnelNumber; // empty: not set
    QString costCentre;      // empty: none
    worktime::PayrollBucket bucket = worktime::PayrollBucket::Worked;
    int wageType = 0;        // 0: none agreed for the bucket
    std::int64_t value = 0;  // seconds, or days for a day bucket

    bool days() const { return worktime::PayrollBuckets::CountsDays(bucket); }
    // The value as the files write it: hours (or days) with two decimals and a decimal comma,
    // "8,02": the minutes the bucket shows for the month (PayrollBuckets::Shown) in
    // hundredths of an hour, half away from zero, so that the file says what the timesheet
    // and the bucket tables say.
    QString valueText() const;
};

} // namespace payroll
