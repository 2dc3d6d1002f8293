#pragma once
// Overtime paid out: hours taken out of a person's balance in a month, each with its reason,
// who and when (table payouts). The month's Saldo and every later one drop by them; the
// evaluation takes them from here (worktime::TargetCalendar) and subtracts them at the end of
// their month, the timesheet shows them as "Ausgezahlt".
//
// Adding or removing one is a logged change of the book (BookWrite) that a closed month of
// the person in or after the payout's month refuses (MonthCloses::Guard): it would change the
// Saldo that month was closed with.
#include "archive/Archive.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace archive {

struct Payout {
    qint64 id = 0;
    std::int32_t ident = 0;
    QDate month;              // its first day
    std::int64_t seconds = 0; // whole minutes, more than 0
    QString reason;
    QString actor;  // Actor::Current() of the change
    QString madeAt; // local time, "yyyy-MM-dd HH:mm:ss"
    bool operator==(const Payout&) const = default;
};

class Payouts {
public:
    // At most this much in one payout: a thousand hours.
    static constexpr std::int64_t kLargest = 1000LL * 3600;

    // Stores `payout` (ident, month, seconds, reason) and fills in its id, actor and time.
    static bool Add(Archive& archive, Payout* payout, QString* error);
    // Removes payout `id`; false with *error when there is none or its month is closed.
    static bool Remove(Archive& archive, qint64 id, QString* error);
    // Every payout (of `ident` alone when given), by ident, month and id.
    static bool Read(Archive& archive, std::optional<std::int32_t> ident, std::vector<Payout>* payouts,
                     QString* error);
};

} // namespace archive
