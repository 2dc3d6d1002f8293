/*
 * Reads a month's figures and payroll settings from the archive for PayrollHandover. The inner
 * read loads the target calendar and pins its today. It lists the idents with rows between the
 * month's first and last day and collects each one's month buckets. Then it reads persons, office
 * and wage types from PayrollSettings into the setup. Read passes the real current date, while
 * AsOf captures a chosen date in a Source closure, so both take the same path.
 */
#include "payroll/BookPayrollSource.h"

#include "archive/PayrollSettings.h"
#include "worktime/TargetCalendar.h"
#include "worktime/WorktimeEvaluation.h"

#include <map>

namespace payroll {

namespace {

bool read(archive::Archive& archive, QDate month, QDate today, std::vector<worktime::PersonMonthBuckets>* buckets,
          PayrollSetup* setup, QString* error)
{
    // Any day of the month is taken back to its first; the last day is the day before the next
    // month's first, e.g. February 2024 gives 01.02.2024 to 29.02.2024.
    const QDate from(month.year(), month.month(), 1);
    const QDate to = from.addMonths(1).addDays(-1);
    worktime::TargetCalendar calendar;
    if (!calendar.load(archive, error))
        return false;
    calendar.setToday(today);
    worktime::WorktimeEvaluation evaluation(archive, calendar);
    std::vector<std::int32_t> idents;
    if (!evaluation.idents(from, to, &idents, error))
        return false;
    // Each failing call returns false at once with *error set by that call; buckets are only
    // cleared once the calendar and the idents were read.
    buckets->clear();
    for (const std::int32_t ident : idents) {
        worktime::PersonMonthBuckets person;
        if (!evaluation.buckets(ident, from.year(), from.month(), &person, error))
            return false;
        buckets->push_back(std::move(person));
    }
    archive::PayrollSettings settings(archive);
    std::map<std::int32_t, archive::PayrollPerson> persons;
    archive::PayrollOffice office;
    std::map<QString, QString> wageTypes;
    if (!settings.persons(&persons, error) || !settings.office(&office, error) || !settings.wageTypes(&wageTypes, error))
        return false;
    *setup = {};
    setup->adviser = office.adviser;
    setup->client = office.client;
    for (const auto& [ident, person] : persons) {
        if (!person.personnelNumber.isEmpty())
            setup->personnelNumbers[ident] = person.personnelNumber;
        if (!person.costCentre.isEmpty())
            setup->costCentres[ident] = person.costCentre;
    }
    // Stored checked (1 to 4 digits); a key no bucket has any more is left out.
    for (const auto& [key, number] : wageTypes)
        if (const auto bucket = worktime::PayrollBuckets::FromKey(key))
            setup->wageTypes[*bucket] = number.toInt();
    return true;
}

} // namespace

bool BookPayrollSource::Read(archive::Archive& archive, QDate month, std::vector<worktime::PersonMonthBuckets>* buckets,
                             PayrollSetup* setup, QString* error)
{
    return read(archive, month, QDate::currentDate(), buckets, setup, error);
}

PayrollHandover::Source BookPayrollSource::AsOf(QDate today)
{
    // `today` is captured by value, so the returned Source stays usable after AsOf has returned
    // and keeps the same date on every call.
    return [today](archive::Archive& archive, QDate month, std::vector<worktime::PersonMonthBuckets>* buckets,
                   PayrollSetup* setup, QString* error) { return read(archive, month, today, buckets, setup, error); };
}

} // namespace payroll
