#pragma once
// A month as it goes to payroll: the office's numbers and one line per person and bucket with
// a value, ordered by personnel number (persons without one last, by ident), then by the
// buckets' order.
#include "payroll/PayrollLine.h"
#include "payroll/PayrollSetup.h"
#include "worktime/PayrollBuckets.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <map>
#include <vector>

namespace payroll {

struct PayrollMonth {
    QDate month; // its first day
    QString adviser, client;
    std::vector<PayrollLine> lines;

    // The lines of `buckets` (every bucket with a value other than zero), each with what
    // `setup` holds for it and the person's name from `names`.
    static PayrollMonth Make(QDate month, const std::vector<worktime::PersonMonthBuckets>& buckets,
                             const PayrollSetup& setup, const std::map<std::int32_t, QString>& names);
};

} // namespace payroll
