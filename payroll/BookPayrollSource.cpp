#include "payroll/BookPayrollSource.h"

#include "archive/MonthCloses.h"
#include "worktime/MonthClose.h"
#include "worktime/TargetCalendar.h"
#include "worktime/WorktimeEvaluation.h"

#include <map>

namespace payroll {

bool BookPayrollSource::Read(archive::Archive& archive, QDate month, std::vector<worktime::PersonMonthBuckets>* buckets,
                             PayrollSetup* setup, QString* error)
{
    const QDate from(month.year(), month.month(), 1);
    const QDate to = from.addMonths(1).addDays(-1);
    worktime::TargetCalendar calendar;
    if (!calendar.load(archive, error))
        return false;
    std::vector<std::int32_t> idents;
    if (!worktime::WorktimeEvaluation(archive, calendar).idents(from, to, &idents, error))
        return false;
    std::vector<archive::ClosedMonth> closes;
    if (!archive::MonthCloses::Read(archive, std::nullopt, from, &closes, error, true))
        return false;
    std::map<std::int32_t, archive::ClosedMonth> closed;
    for (const archive::ClosedMonth& c : archive::MonthCloses::Current(closes))
        closed[c.ident] = c;
    buckets->clear();
    for (const std::int32_t ident : idents) {
        archive::ClosedMonth figures;
        if (const auto c = closed.find(ident); c != closed.end())
            figures = c->second;
        else if (!worktime::MonthClose::Figures(archive, ident, from, &figures, error))
            return false;
        std::int64_t worked = 0;
        for (const archive::ClosedMonth::Day& day : figures.days)
            worked += day.worked;
        buckets->push_back({ident, from, {{worktime::PayrollBucket::Worked, worked}}});
    }
    *setup = {};
    return true;
}

} // namespace payroll
