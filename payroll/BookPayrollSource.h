#pragma once
// The month's figures and the payroll settings as the book holds them, for PayrollHandover.
// Until the buckets of every kind are made from the book, only the hours worked are: from the
// close of each person's month when it is closed, else as the evaluation makes them now;
// and no settings are read (the check then asks for them).
#include "archive/Archive.h"
#include "payroll/PayrollSetup.h"
#include "worktime/PayrollBucket.h"

#include <QDate>
#include <QString>

#include <vector>

namespace payroll {

class BookPayrollSource {
public:
    // Every person with rows in `month` (its first day), with the hours worked.
    static bool Read(archive::Archive& archive, QDate month, std::vector<worktime::PersonMonthBuckets>* buckets,
                     PayrollSetup* setup, QString* error);
};

} // namespace payroll
