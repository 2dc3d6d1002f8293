#include "records/LocalDayCutter.h"

#include <ctime>

namespace records {

namespace {

// Local midnight of `day`: mktime with the zone left to decide; -1 when it cannot say.
std::int64_t midnightOf(QDate day)
{
    std::tm fields{};
    fields.tm_year = day.year() - 1900;
    fields.tm_mon = day.month() - 1;
    fields.tm_mday = day.day();
    fields.tm_isdst = -1;
    return std::mktime(&fields);
}

// `clockSecond` of local `day` read as summer time (`summer`) or as standard time; false when
// the clock never shows it so (mktime's answer is another clock time).
bool readAs(QDate day, int clockSecond, bool summer, std::int64_t* moment)
{
    std::tm fields{};
    fields.tm_year = day.year() - 1900;
    fields.tm_mon = day.month() - 1;
    fields.tm_mday = day.day();
    fields.tm_hour = clockSecond / 3600;
    fields.tm_min = clockSecond / 60 % 60;
    fields.tm_sec = clockSecond % 60;
    fields.tm_isdst = summer ? 1 : 0;
    const std::tm asked = fields;
    const std::time_t t = std::mktime(&fields);
    *moment = t;
    std::tm shown{};
    return t != -1 && localtime_r(&t, &shown) && shown.tm_isdst == asked.tm_isdst && shown.tm_year == asked.tm_year &&
           shown.tm_mon == asked.tm_mon && shown.tm_mday == asked.tm_mday && shown.tm_hour == asked.tm_hour &&
           shown.tm_min == asked.tm_min && shown.tm_sec == asked.tm_sec;
}

} // namespace

void LocalDayCutter::moveToDayOf(std::int64_t moment)
{
    const auto t = static_cast<std::time_t>(moment);
    std::tm fields{};
    localtime_r(&t, &fields);
    moveToDay(QDate(fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday));
}

void LocalDayCutter::moveToDay(QDate day)
{
    if (known_ && day == day_)
        return;
    day_ = day;
    begin_ = midnightOf(day);
    end_ = midnightOf(day.addDays(1));
    known_ = true;
}

bool LocalDayCutter::ordinary(QDate day)
{
    moveToDay(day);
    return begin_ != -1 && end_ != -1 && end_ - begin_ == 86400;
}

bool LocalDayCutter::momentOf(QDate day, int clockSecond, std::int64_t* moment)
{
    if (ordinary(day)) {
        *moment = begin_ + clockSecond;
        return true;
    }
    // A day of a clock change: the clock time read both ways, each kept only where the clock
    // shows it so. mktime's own choice (tm_isdst -1) depends on the conversions before it.
    std::int64_t summer = 0, standard = 0;
    const bool asSummer = readAs(day, clockSecond, true, &summer);
    const bool asStandard = readAs(day, clockSecond, false, &standard);
    if (asSummer && (!asStandard || summer <= standard)) {
        *moment = summer; // in the repeated hour its first showing
        return true;
    }
    *moment = standard; // in the skipped hour an hour later on the clock
    return asStandard;
}

} // namespace records
