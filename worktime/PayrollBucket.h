#pragma once
// The hours payroll pays per person and month, one bucket each ("Lohnart" in the files).
// Stand-in with the interface the buckets' own header keeps: the enum, the month's figures
// per person, a stable key and German name per bucket.
#include <QDate>
#include <QString>

#include <array>
#include <cstdint>
#include <map>

namespace worktime {

enum class PayrollBucket { Worked, Urlaub, UrlaubDays, Krank, KrankDays, HolidayCredit, Payout,
                           Night, NightEarly, Sunday, Holiday, ChristmasEveNewYearsEve, ChristmasMayDay };

// One person's month: seconds per bucket, days for UrlaubDays and KrankDays.
struct PersonMonthBuckets {
    std::int32_t ident = 0;
    QDate month; // its first day
    std::map<PayrollBucket, std::int64_t> values;
};

inline constexpr std::array<PayrollBucket, 13> kPayrollBuckets{
    PayrollBucket::Worked,     PayrollBucket::Urlaub,   PayrollBucket::UrlaubDays, PayrollBucket::Krank,
    PayrollBucket::KrankDays,  PayrollBucket::HolidayCredit, PayrollBucket::Payout, PayrollBucket::Night,
    PayrollBucket::NightEarly, PayrollBucket::Sunday,   PayrollBucket::Holiday,
    PayrollBucket::ChristmasEveNewYearsEve, PayrollBucket::ChristmasMayDay};

// Whether the bucket counts days rather than seconds.
inline bool IsDayBucket(PayrollBucket bucket)
{
    return bucket == PayrollBucket::UrlaubDays || bucket == PayrollBucket::KrankDays;
}

// The stable German name, as lists and files show it.
inline QString PayrollBucketName(PayrollBucket bucket)
{
    switch (bucket) {
    case PayrollBucket::Worked: return QStringLiteral("Arbeitszeit");
    case PayrollBucket::Urlaub: return QStringLiteral("Urlaub");
    case PayrollBucket::UrlaubDays: return QStringLiteral("Urlaubstage");
    case PayrollBucket::Krank: return QStringLiteral("Krank");
    case PayrollBucket::KrankDays: return QStringLiteral("Krankheitstage");
    case PayrollBucket::HolidayCredit: return QStringLiteral("Feiertagsgutschrift");
    case PayrollBucket::Payout: return QStringLiteral("Ausgezahlte Überstunden");
    case PayrollBucket::Night: return QStringLiteral("Nachtarbeit");
    case PayrollBucket::NightEarly: return QStringLiteral("Nachtarbeit 0-4 Uhr");
    case PayrollBucket::Sunday: return QStringLiteral("Sonntagsarbeit");
    case PayrollBucket::Holiday: return QStringLiteral("Feiertagsarbeit");
    case PayrollBucket::ChristmasEveNewYearsEve: return QStringLiteral("24./31.12. ab 14 Uhr");
    case PayrollBucket::ChristmasMayDay: return QStringLiteral("25./26.12. und 1.5.");
    }
    return {};
}

} // namespace worktime
