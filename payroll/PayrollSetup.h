#pragma once
// What the office set for payroll: the adviser's and the client's numbers, the wage type
// ("Lohnart") agreed with the adviser per bucket, and per person the personnel number and
// the cost centre. Read from the book (BookPayrollSource) or handed in by a test.
#include "worktime/PayrollBuckets.h"

#include <QString>

#include <cstdint>
#include <map>

namespace payroll {

struct PayrollSetup {
    QString adviser; // Beraternummer, digits
    QString client;  // Mandantennummer, digits
    std::map<worktime::PayrollBucket, int> wageTypes;  // none for a bucket: not agreed
    std::map<std::int32_t, QString> personnelNumbers; // by ident; none: not set
    std::map<std::int32_t, QString> costCentres;      // by ident; none: not set
};

} // namespace payroll
