#pragma once
// What a person owes on a day and why: the target from the weekly plan valid that day, 0 on
// a public holiday of the archive's Bundesland (in the office's region of it, when one is
// set) or a company holiday; on 24 and 31 December half of it or none, as the office agreed
// (the "eve" setting; unset: the whole); a day marked "Urlaub" or
// "Krank" credits what of its target was not worked (an absence on a day with work credits
// only the rest; the time worked stays Ist). Loaded once from the archive (WorktimeBook),
// then asked without the database.
//
// A balance is one as of today: a day after today owes nothing yet and credits nothing (a
// planned Urlaub counts once its day has come, as the target it stands for does); today
// itself counts in full. A future day keeps its marks, so a timesheet still says which day
// is a holiday or a planned absence.
#include "archive/WorktimeBook.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace worktime {

struct TargetDay {
    std::int64_t targetSeconds = 0;
    std::int64_t creditedSeconds = 0; // on an absence day: max(0, target - worked as shown)
    unsigned marks = 0;                // DayMark bits
    QString holidayName;
};

// What the office agreed for 24 and 31 December when they are workdays.
enum class EveRule {
    Full, // the whole target (unset)
    Half, // half the target, to the whole minute below
    Off,  // no target
};

class TargetCalendar {
public:
    // The settings' names and the eve rule's words ("half", "off"; unset: Full).
    static QString RegionSetting() { return QStringLiteral("region"); }
    static QString EveSetting() { return QStringLiteral("eve"); }
    static QString EveWord(EveRule rule);
    // The rule of a stored word; Full for an empty or unknown one.
    static EveRule EveRuleOf(const QString& word);

    // Reads plans, settings, company holidays, absences, opening balances and payouts; false with
    // *error when the archive could not be read.
    bool load(archive::Archive& archive, QString* error);

    // The day of `ident` on `date` on which `workedSeconds` were worked (its Ist is them
    // rounded once to the minute, as ShownFigures shows it).
    TargetDay day(std::int32_t ident, QDate date, std::int64_t workedSeconds) const;
    // Whether `ident` has a weekly plan at all.
    bool hasPlan(std::int32_t ident) const { return plans_.count(ident) != 0; }
    std::optional<archive::OpeningBalance> opening(std::int32_t ident) const;
    // What the weekly plan owes `ident` on `date`, holiday or not (0 after today): the Soll a
    // public or company holiday takes away.
    std::int64_t planned(std::int32_t ident, QDate date) const;
    // The overtime paid out to `ident` in the month of `date` (archive::Payouts), summed.
    std::int64_t payout(std::int32_t ident, QDate date) const;
    QString land() const { return land_; }
    QString office() const { return office_; }
    QString region() const { return region_; }
    EveRule eve() const { return eve_; }

    // For a calendar not read from an archive (tests, the window's preview): the archive's
    // checkpoints do not hold for it.
    void setPlans(std::map<std::int32_t, std::vector<archive::WeekPlan>> plans)
    {
        plans_ = std::move(plans);
        generation_.reset();
    }
    void setLand(const QString& land)
    {
        land_ = land;
        holidays_.clear();
        generation_.reset();
    }
    void setRegion(const QString& region)
    {
        region_ = region;
        holidays_.clear();
        generation_.reset();
    }
    void setEve(EveRule rule)
    {
        eve_ = rule;
        generation_.reset();
    }
    // The generation of the archive's balance checkpoints (archive::BalanceCheckpoints) read
    // before the calendar: the checkpoints hold for this calendar while it is still that one.
    // None for a calendar not read as it stands in the archive.
    std::optional<qint64> checkpointGeneration() const { return generation_; }
    // The last day that owes; the date of the clock when the calendar was made, unless set.
    void setToday(QDate today) { today_ = today; }
    QDate today() const { return today_; }

private:
    bool loadPayouts(archive::Archive& archive, QString* error);

    std::map<std::int32_t, std::vector<archive::WeekPlan>> plans_;
    std::map<QDate, QString> companyHolidays_;
    std::map<std::pair<std::int32_t, QDate>, QString> absences_;
    std::map<std::int32_t, archive::OpeningBalance> openings_;
    std::map<std::pair<std::int32_t, QDate>, std::int64_t> payouts_; // by ident and first day of the month
    QString land_, office_, region_;
    EveRule eve_ = EveRule::Full;
    QDate today_ = QDate::currentDate();
    std::optional<qint64> generation_;
    mutable std::map<int, std::map<QDate, QString>> holidays_; // per year, filled when asked
};

} // namespace worktime
