#pragma once
// The check before a month goes to payroll ("Prüflauf"): what is missing, one German line per
// finding, naming the person (and the day). Nothing may be written while one is found.
//   - the month not closed for a person with figures in it
//   - a person with figures but no personnel number
//   - a bucket with a value but no wage type agreed, per person
//   - a day the checks flag that no correction or acknowledgement covers
//   - for LODAS, the adviser's or the client's number not set
#include "payroll/PayrollFormat.h"
#include "payroll/PayrollMonth.h"
#include "worktime/WorktimeChecks.h"

#include <QStringList>

#include <cstdint>
#include <map>
#include <set>
#include <vector>

namespace payroll {

class PayrollCheck {
public:
    struct Facts {
        const PayrollMonth& month;
        PayrollFormat format;
        std::set<std::int32_t> closed;         // the persons whose month is closed now
        std::vector<worktime::FlaggedDay> open; // flagged days neither corrected nor acknowledged
        const std::map<std::int32_t, QString>& names; // the archive's names of the idents
    };
    // Empty when the month may go.
    static QStringList Findings(const Facts& facts);
};

} // namespace payroll
