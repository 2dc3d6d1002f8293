#pragma once
// The calendar days of this computer's clock as the sums cut time at them (DayAmountsOf, the
// C library's local time): whether a day is an ordinary one of 24 hours, not a day of a
// clock change, and the second its midnight falls on. Rows come day after day, so the last
// day asked for is remembered and each day costs two conversions once.
#include <QDate>

#include <cstdint>

namespace archive {

class LocalDays {
public:
    // Whether 24 hours lie between `day`'s local midnight and the next; when they do and
    // `midnight` is given, *midnight is the first as seconds since the epoch. False too for a
    // day the C library cannot convert.
    bool ordinary(QDate day, std::int64_t* midnight = nullptr);

private:
    QDate asked_;
    bool ordinary_ = false;
    std::int64_t midnight_ = 0;
};

} // namespace archive
