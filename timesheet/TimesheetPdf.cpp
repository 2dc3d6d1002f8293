#include "timesheet/TimesheetPdf.h"

namespace timesheet {

bool WriteTimesheetPdf(const std::vector<worktime::MonthSheet>&, const QString&, QString* error)
{
    if (error)
        *error = QStringLiteral("Der Stundenzettel kann noch nicht geschrieben werden.");
    return false;
}

} // namespace timesheet
