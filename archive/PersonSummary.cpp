#include "archive/PersonSummary.h"

#include "readout/core/DayAmount.h"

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
    const QDateTime start = QDateTime::fromString(r.start, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!start.isValid())
        return;
    hlminid::WorkEvent event;
    event.code = r.code;
    event.start = static_cast<std::time_t>(start.toSecsSinceEpoch());
    event.seconds = r.duration;
    for (const hlminid::DayAmount& amount : hlminid::DayAmountsOf({event}))
        take(amount);
}

void PersonSummary::addSummed(QDate day, int code, std::uint64_t seconds, int occurrences, bool event)
{
    events_ = events_ || event;
    if (code >= 1 && code <= 20) {
        take({day, code, seconds});
        return;
    }
    for (int i = 0; i < occurrences; ++i)
        take({day, code, 0});
}

void PersonSummary::nameKey(int code, const QString& name)
{
    if (code >= 1 && code <= 20)
        names_[code] = name;
}

void PersonSummary::take(const hlminid::DayAmount& amount)
{
    if (!amount.day.isValid() || (from_.isValid() && amount.day < from_) || (to_.isValid() && amount.day > to_))
        return;
    if (amount.code >= 1 && amount.code <= 20)
        keySeconds_[{amount.day.toJulianDay(), amount.code}] += amount.seconds;
    else
        states_.push_back(amount);
    if (!first_.isValid() || amount.day < first_)
        first_ = amount.day;
    if (!last_.isValid() || amount.day > last_)
        last_ = amount.day;
}

hlminid::TimeSummary PersonSummary::summary(hlminid::SummaryPeriod kind) const
{
    std::vector<hlminid::DayAmount> amounts = states_;
    amounts.reserve(amounts.size() + keySeconds_.size());
    for (const auto& [dayKey, seconds] : keySeconds_)
        amounts.push_back({QDate::fromJulianDay(dayKey.first), dayKey.second, seconds});
    return hlminid::TimeSummary::FromDayAmounts(amounts, kind);
}

std::vector<hlminid::KeyColumn> PersonSummary::keys() const
{
    std::vector<hlminid::KeyColumn> keys;
    for (const auto& [code, name] : names_)
        keys.push_back({code, name});
    return keys;
}

} // namespace archive
