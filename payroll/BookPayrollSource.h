#pragma once
// The month's buckets and the payroll settings as the book holds them, for PayrollHandover:
// the buckets of every person with rows in the month (WorktimeEvaluation::buckets, from the
// corrected rows, a closed month's later rows held back), the personnel numbers, cost
// centres, the office's numbers and the wage types (archive::PayrollSettings).
#include "archive/Archive.h"
#include "payroll/PayrollHandover.h"
#include "payroll/PayrollSetup.h"
#include "worktime/PayrollBuckets.h"

#include <QDate>
#include <QString>

#include <vector>

namespace payroll {

class BookPayrollSource {
public:
    // `month`: its first day. False with *error when the archive could not be read.
    static bool Read(archive::Archive& archive, QDate month, std::vector<worktime::PersonMonthBuckets>* buckets,
                     PayrollSetup* setup, QString* error);
    // The same as of `today` instead of the real date (what a day after today credits is
    // nothing yet): for a month looked at from a day of the tests' choosing.
    static PayrollHandover::Source AsOf(QDate today);
};

} // namespace payroll
