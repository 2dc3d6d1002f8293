#include "worktime/TargetCalendar.h"

#include "archive/BalanceCheckpoints.h"

#include "worktime/MonthSheet.h"
#include "worktime/PublicHolidays.h"
#include "worktime/ShownFigures.h"

#include <algorithm>

namespace worktime {

bool TargetCalendar::load(archive::Archive& archive, QString* error)
{
    // The generation first: a change made after it shows there, and what is made from this
    // calendar is then not kept.
    generation_.reset();
    qint64 generation = 0;
    QString ignored;
    if (archive::BalanceCheckpoints::Generation(archive, &generation, &ignored))
        generation_ = generation;
    archive::WorktimeBook book(archive);
    return book.plans(&plans_, error) && book.setting(QStringLiteral("land"), &land_, error) &&
           book.setting(QStringLiteral("office"), &office_, error) && book.companyHolidays(&companyHolidays_, error) &&
           book.absences(std::nullopt, &absences_, error) && book.openingBalances(&openings_, error);
}

TargetDay TargetCalendar::day(std::int32_t ident, QDate date, std::int64_t workedSeconds) const
{
    TargetDay result;
    if (!date.isValid())
        return result;
    auto [year, inserted] = holidays_.try_emplace(date.year());
    if (inserted)
        for (const Holiday& holiday : PublicHolidays::Of(date.year(), land_))
            year->second[holiday.date] = holiday.name;
    if (const auto publicHoliday = year->second.find(date); publicHoliday != year->second.end()) {
        result.marks |= PublicHoliday;
        result.holidayName = publicHoliday->second;
    } else if (const auto company = companyHolidays_.find(date); company != companyHolidays_.end()) {
        result.marks |= CompanyHoliday;
        result.holidayName = company->second;
    }
    if (result.marks == NoMark) {
        if (const auto plans = plans_.find(ident); plans != plans_.end()) {
            const archive::WeekPlan* valid = nullptr;
            for (const archive::WeekPlan& plan : plans->second)
                if (plan.validFrom <= date)
                    valid = &plan;
            if (valid)
                result.targetSeconds = valid->seconds[static_cast<std::size_t>(date.dayOfWeek() - 1)];
        }
    }
    if (const auto absence = absences_.find({ident, date}); absence != absences_.end()) {
        result.marks |= absence->second == archive::WorktimeBook::Sick() ? Sick : Vacation;
        // Credited in whole minutes against the Ist as shown, so that Ist + Gutschrift reads
        // as the Soll.
        result.creditedSeconds =
            std::max<std::int64_t>(0, result.targetSeconds - ShownFigures::Minutes(workedSeconds) * 60);
    }
    if (date > today_) {
        result.targetSeconds = 0;
        result.creditedSeconds = 0;
    }
    return result;
}

std::optional<archive::OpeningBalance> TargetCalendar::opening(std::int32_t ident) const
{
    const auto found = openings_.find(ident);
    return found == openings_.end() ? std::nullopt : std::optional(found->second);
}

} // namespace worktime
