#include "archive/LocalDays.h"

#include <ctime>

namespace archive {

namespace {

// Local midnight of `day` as DayAmountsOf finds it: mktime with the zone left to decide.
std::time_t midnightOf(QDate day)
{
    std::tm fields{};
    fields.tm_year = day.year() - 1900;
    fields.tm_mon = day.month() - 1;
    fields.tm_mday = day.day();
    fields.tm_isdst = -1;
    return std::mktime(&fields);
}

} // namespace

bool LocalDays::ordinary(QDate day, std::int64_t* midnight)
{
    if (day != asked_) {
        const std::time_t begin = midnightOf(day), end = midnightOf(day.addDays(1));
        asked_ = day;
        ordinary_ = begin != -1 && end != -1 && end - begin == 86400;
        midnight_ = begin;
    }
    if (ordinary_ && midnight)
        *midnight = midnight_;
    return ordinary_;
}

} // namespace archive
