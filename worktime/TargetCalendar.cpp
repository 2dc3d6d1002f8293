/*
 * Loads from the archive what decides a person's daily target and answers per-day questions from
 * memory. load reads the checkpoint generation first, then plans, settings, company holidays,
 * absences, opening balances and payouts. day() applies its steps in order: a public or company
 * holiday, otherwise the plan's target with the eve rule, then an absence's credit, and last the
 * cutoff after today. Public holidays are computed per year on first request into the mutable
 * cache holidays_, which load, setLand and setRegion clear.
 */
#include "worktime/TargetCalendar.h"

#include "archive/BalanceCheckpoints.h"
#include "archive/Payouts.h"
#include "worktime/MonthSheet.h"
#include "worktime/PublicHolidays.h"
#include "worktime/ShownFigures.h"

#include <algorithm>

namespace worktime {

QString TargetCalendar::EveWord(EveRule rule)
{
    // Full maps to the empty word, and EveRuleOf maps an empty word back to Full, so the unset
    // setting and Full are the same.
    switch (rule) {
    case EveRule::Half:
        return QStringLiteral("half");
    case EveRule::Off:
        return QStringLiteral("off");
    case EveRule::Full:
        break;
    }
    return {};
}

EveRule TargetCalendar::EveRuleOf(const QString& word)
{
    // Only Half and Off are compared, so any other word, empty included, falls through to Full.
    for (const EveRule rule : {EveRule::Half, EveRule::Off})
        if (word == EveWord(rule))
            return rule;
    return EveRule::Full;
}

bool TargetCalendar::load(archive::Archive& archive, QString* error)
{
    // The generation first: a change made after it shows there, and what is made from this
    // calendar is then not kept.
    generation_.reset();
    qint64 generation = 0;
    QString ignored;
    // If reading the generation fails, the error goes to `ignored` and generation_ stays empty.
    // The checkpoints then count as not holding for this calendar, and load still goes on.
    if (archive::BalanceCheckpoints::Generation(archive, &generation, &ignored))
        generation_ = generation;
    archive::WorktimeBook book(archive);
    QString eve;
    // Cleared because the land or region read below may differ from the one the cached years were
    // computed for.
    holidays_.clear();
    // The && chain stops at the first failing read, and *error holds that failure. Reads after it
    // are not made, so their members keep what they held before.
    const bool read = book.plans(&plans_, error) && book.setting(QStringLiteral("land"), &land_, error) &&
                      book.setting(RegionSetting(), &region_, error) && book.setting(EveSetting(), &eve, error) &&
                      book.setting(QStringLiteral("office"), &office_, error) &&
                      book.companyHolidays(&companyHolidays_, error) && book.absences(std::nullopt, &absences_, error) &&
                      book.openingBalances(&openings_, error) && loadPayouts(archive, error);
    // Set even when reading failed; an unread setting leaves `eve` empty and so gives Full.
    eve_ = EveRuleOf(eve);
    return read;
}

bool TargetCalendar::loadPayouts(archive::Archive& archive, QString* error)
{
    std::vector<archive::Payout> payouts;
    if (!archive::Payouts::Read(archive, std::nullopt, &payouts, error))
        return false;
    payouts_.clear();
    // Several payouts of one person in one month add up, keyed the way payout() looks them up.
    for (const archive::Payout& p : payouts)
        payouts_[{p.ident, p.month}] += p.seconds;
    return true;
}

std::int64_t TargetCalendar::planned(std::int32_t ident, QDate date) const
{
    const auto plans = plans_.find(ident);
    // Nothing is owed on an invalid date, a date after today_, or by a person without plans.
    if (!date.isValid() || date > today_ || plans == plans_.end())
        return 0;
    const archive::WeekPlan* valid = nullptr;
    // Keeps the last plan in the list that has begun by `date`. With plans in order of validFrom,
    // that is the newest one valid that day.
    for (const archive::WeekPlan& plan : plans->second)
        if (plan.validFrom <= date)
            valid = &plan;
    // dayOfWeek() is 1 (Monday) to 7, and the plan's array is Monday first from index 0.
    return valid ? valid->seconds[static_cast<std::size_t>(date.dayOfWeek() - 1)] : 0;
}

std::int64_t TargetCalendar::payout(std::int32_t ident, QDate date) const
{
    const auto found = payouts_.find({ident, QDate(date.year(), date.month(), 1)});
    return found == payouts_.end() ? 0 : found->second;
}

TargetDay TargetCalendar::day(std::int32_t ident, QDate date, std::int64_t workedSeconds) const
{
    TargetDay result;
    if (!date.isValid())
        return result;
    // Only the first request for a year computes its holidays; later days of the same year reuse
    // the cached map.
    auto [year, inserted] = holidays_.try_emplace(date.year());
    if (inserted)
        for (const Holiday& holiday : PublicHolidays::Of(date.year(), land_, region_))
            year->second[holiday.date] = holiday.name;
    // A public holiday wins over a company holiday: a date that is both gets only PublicHoliday
    // and the public holiday's name.
    if (const auto publicHoliday = year->second.find(date); publicHoliday != year->second.end()) {
        result.marks |= PublicHoliday;
        result.holidayName = publicHoliday->second;
    } else if (const auto company = companyHolidays_.find(date); company != companyHolidays_.end()) {
        result.marks |= CompanyHoliday;
        result.holidayName = company->second;
    }
    // Only a day without a holiday mark owes its planned target; a holiday keeps targetSeconds at
    // 0.
    if (result.marks == NoMark) {
        result.targetSeconds = planned(ident, date);
        // Marked where the plan owed that day, so that the sheet says why it owes less.
        if (date.month() == 12 && (date.day() == 24 || date.day() == 31) && result.targetSeconds > 0) {
            if (eve_ == EveRule::Half) {
                // Halves to the whole minute below. 8:00 (28800 s) gives 240 min = 4:00, and 7:45
                // (27900 s) gives 232 min = 3:52 rather than 3:52:30.
                result.targetSeconds = result.targetSeconds / 120 * 60;
                result.marks |= HalfDay;
            } else if (eve_ == EveRule::Off) {
                result.targetSeconds = 0;
                result.marks |= DayOff;
            }
        }
    }
    if (const auto absence = absences_.find({ident, date}); absence != absences_.end()) {
        // Any absence value other than Sick() counts as Vacation.
        result.marks |= absence->second == archive::WorktimeBook::Sick() ? Sick : Vacation;
        // Credited in whole minutes against the Ist as shown, so that Ist + Gutschrift reads
        // as the Soll.
        result.creditedSeconds =
            std::max<std::int64_t>(0, result.targetSeconds - ShownFigures::Minutes(workedSeconds) * 60);
    }
    // planned() already gives 0 after today; this also removes the absence credit. The marks stay,
    // so the sheet still names the day.
    if (date > today_) {
        result.targetSeconds = 0;
        result.creditedSeconds = 0;
    }
    return result;
}

std::optional<archive::OpeningBalance> TargetCalendar::opening(std::int32_t ident) const
{
    const auto found = openings_.find(ident);
    // No opening balance stored for the person gives nullopt.
    return found == openings_.end() ? std::nullopt : std::optional(found->second);
}

} // namespace worktime
