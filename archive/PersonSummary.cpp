#include "archive/PersonSummary.h"

#include "archive/RowStart.h"

#include "records/DayAmount.h"

#include <QDateTime>

namespace archive {

PersonSummary::PersonSummary(QDate from, QDate to) : from_(from), to_(to) {}

void PersonSummary::add(const ArchiveRecord& r)
{
    if (r.code >= 1 && r.code <= 20)
        names_[r.code] = r.name;
    if (r.day) {
        take({QDate::fromString(r.start, Qt::ISODate), r.code, r.duration});
        return;
    }
    events_ = true;
    if (takeWithinDay(r))
        return;
    const QDateTime start = QDateTime::fromString(r.start, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!start.isValid())
        return;
    records::WorkEvent event;
    event.code = r.code;
    event.start = static_cast<std::time_t>(start.toSecsSinceEpoch());
    event.seconds = r.duration;
    for (const records::DayAmount& amount : records::DayAmountsOf({event}))
        take(amount);
}

bool PersonSummary::takeWithinDay(const ArchiveRecord& r)
{
    RowStart at;
    const bool key = r.code >= 1 && r.code <= 20;
    if (!RowStart::Parse(r.start, &at) || (key && at.second + static_cast<qint64>(r.duration) > 86400) ||
        !days_.ordinary(at.day))
        return false;
    // As DayAmountsOf: a key event's seconds on its day; a state one occurrence.
    take({at.day, r.code, key ? r.duration : 0});
    return true;
}

void PersonSummary::take(const records::DayAmount& amount)
{
    if (!amount.day.isValid() || (from_.isValid() && amount.day < from_) || (to_.isValid() && amount.day > to_))
        return;
    if (amount.code >= 1 && amount.code <= 20) {
        const qint64 julian = amount.day.toJulianDay();
        if (julian != current_) {
            keepDay();
            current_ = julian;
        }
        const auto k = static_cast<std::size_t>(amount.code - 1);
        currentSeconds_[k] += amount.seconds;
        currentUsed_[k] = true;
    } else {
        states_.push_back(amount);
    }
    if (!first_.isValid() || amount.day < first_)
        first_ = amount.day;
    if (!last_.isValid() || amount.day > last_)
        last_ = amount.day;
}

void PersonSummary::keepDay()
{
    for (std::size_t k = 0; k < currentSeconds_.size(); ++k) {
        if (currentUsed_[k])
            keySeconds_[{current_, static_cast<int>(k) + 1}] += currentSeconds_[k];
        currentSeconds_[k] = 0;
        currentUsed_[k] = false;
    }
}

records::TimeSummary PersonSummary::summary(records::SummaryPeriod kind) const
{
    std::vector<records::DayAmount> amounts = states_;
    amounts.reserve(amounts.size() + keySeconds_.size() + currentSeconds_.size());
    for (const auto& [dayKey, seconds] : keySeconds_)
        amounts.push_back({QDate::fromJulianDay(dayKey.first), dayKey.second, seconds});
    // The day the rows ended at; the sums add a day's amounts of one key up.
    for (std::size_t k = 0; k < currentSeconds_.size(); ++k)
        if (currentUsed_[k])
            amounts.push_back({QDate::fromJulianDay(current_), static_cast<int>(k) + 1, currentSeconds_[k]});
    return records::TimeSummary::FromDayAmounts(amounts, kind);
}

std::vector<records::KeyColumn> PersonSummary::keys() const
{
    std::vector<records::KeyColumn> keys;
    for (const auto& [code, name] : names_)
        keys.push_back({code, name});
    return keys;
}

} // namespace archive
