/*
 * Computes a person's payroll month. Fixed tables give each bucket its name and key. OfMonth sums
 * each sheet day's worked, credited and paid-out figures, then hands every clock piece of that
 * day's work to AddSurcharges. AddSurcharges cuts each piece at the day's boundaries 0, 4, 6, 14,
 * 20 and 24 h and books night and day-kind surcharges per slice. Day kinds are ranked by their
 * enum order, so when a kind carried from the evening before meets the day's own kind, the higher
 * one wins.
 */
#include "worktime/PayrollBuckets.h"

#include "worktime/Hours.h"
#include "worktime/ShownFigures.h"

#include <QDateTime>
#include <QTime>

#include <algorithm>
#include <array>

namespace worktime {

namespace {

struct Known {
    PayrollBucket bucket;
    const char* name;
    const char* key;
};

// In the order of PayrollBucket.
constexpr Known kKnown[] = {
    {PayrollBucket::Worked, "Arbeitszeit", "worked"},
    {PayrollBucket::Urlaub, "Urlaub", "urlaub"},
    {PayrollBucket::UrlaubDays, "Urlaubstage", "urlaub_days"},
    {PayrollBucket::Krank, "Krank", "krank"},
    {PayrollBucket::KrankDays, "Krankheitstage", "krank_days"},
    {PayrollBucket::HolidayCredit, "Feiertagsgutschrift", "holiday_credit"},
    {PayrollBucket::Payout, "Ausgezahlt", "payout"},
    {PayrollBucket::Night, "Nachtarbeit", "night"},
    {PayrollBucket::NightEarly, "Nachtarbeit 0-4 Uhr", "night_early"},
    {PayrollBucket::Sunday, "Sonntagsarbeit", "sunday"},
    {PayrollBucket::Holiday, "Feiertagsarbeit", "holiday"},
    {PayrollBucket::ChristmasEveNewYearsEve, "24./31.12. ab 14 Uhr", "dec24_dec31"},
    {PayrollBucket::ChristmasMayDay, "25./26.12. und 1.5.", "dec25_dec26_may1"},
};

// Indexes kKnown by the enum's value, so the table must list every bucket exactly in enum order;
// an entry out of place would hand out another bucket's name and key.
const Known& known(PayrollBucket bucket) { return kKnown[static_cast<std::size_t>(bucket)]; }

// The day's surcharge, in the order of its rate; an hour counts in the highest that applies.
enum class DayKind { Plain, Sunday, EveAfternoon, Holiday, ChristmasMayDay };

// Plain days carry no day surcharge; every other kind maps to exactly one bucket.
std::optional<PayrollBucket> bucketOf(DayKind kind)
{
    switch (kind) {
    case DayKind::Plain:
        return std::nullopt;
    case DayKind::Sunday:
        return PayrollBucket::Sunday;
    case DayKind::EveAfternoon:
        return PayrollBucket::ChristmasEveNewYearsEve;
    case DayKind::Holiday:
        return PayrollBucket::Holiday;
    case DayKind::ChristmasMayDay:
        return PayrollBucket::ChristmasMayDay;
    }
    return std::nullopt;
}

// The kind of `day` from `hour` on (24./31.12. count from 14 h).
DayKind kindOf(QDate day, int hour, const std::function<bool(QDate)>& publicHoliday)
{
    // Checks run from the highest rate down and return at the first match, so 25.12. on a Sunday
    // or a public holiday is ChristmasMayDay, and 24.12. on a Sunday is Sunday before 14 h and
    // EveAfternoon from 14 h.
    if ((day.month() == 12 && (day.day() == 25 || day.day() == 26)) || (day.month() == 5 && day.day() == 1))
        return DayKind::ChristmasMayDay;
    if (publicHoliday(day))
        return DayKind::Holiday;
    if (day.month() == 12 && (day.day() == 24 || day.day() == 31) && hour >= 14)
        return DayKind::EveAfternoon;
    if (day.dayOfWeek() == Qt::Sunday)
        return DayKind::Sunday;
    return DayKind::Plain;
}

// The kind that carries into 0-4 h of the next day for work begun before its midnight: a
// Sunday's or a holiday's (24./31.12. are no holidays).
DayKind carriedKind(QDate day, const std::function<bool(QDate)>& publicHoliday)
{
    // Hour 23 stands for the late evening; for 24./31.12. it yields EveAfternoon, which is not
    // carried past midnight, so the next day's 0-4 h gains nothing from it.
    const DayKind kind = kindOf(day, 23, publicHoliday);
    return kind == DayKind::EveAfternoon ? DayKind::Plain : kind;
}

std::int64_t clockAt(QDate day, int hour)
{
    // QTime(24, 0) is invalid, so the end of a day is taken as the next day's local midnight.
    return hour == 24 ? QDateTime(day.addDays(1), QTime(0, 0)).toSecsSinceEpoch()
                      : QDateTime(day, QTime(hour, 0)).toSecsSinceEpoch();
}

void add(std::map<PayrollBucket, std::int64_t>* values, PayrollBucket bucket, std::int64_t seconds)
{
    // Zero and negative amounts leave the map untouched, which keeps it holding only buckets with
    // a value.
    if (seconds > 0)
        (*values)[bucket] += seconds;
}

} // namespace

// A bucket absent from the map reads as 0.
std::int64_t PersonMonthBuckets::value(PayrollBucket bucket) const
{
    const auto found = values.find(bucket);
    return found == values.end() ? 0 : found->second;
}

const std::vector<PayrollBucket>& PayrollBuckets::All()
{
    // Built once, on the first call, in kKnown's order.
    static const std::vector<PayrollBucket> all = [] {
        std::vector<PayrollBucket> buckets;
        for (const Known& k : kKnown)
            buckets.push_back(k.bucket);
        return buckets;
    }();
    return all;
}

QString PayrollBuckets::Name(PayrollBucket bucket) { return QString::fromUtf8(known(bucket).name); }

QString PayrollBuckets::Key(PayrollBucket bucket) { return QString::fromLatin1(known(bucket).key); }

// Exact, case-sensitive match on the key; an unknown key gives nullopt.
std::optional<PayrollBucket> PayrollBuckets::FromKey(const QString& key)
{
    for (const Known& k : kKnown)
        if (key == QLatin1String(k.key))
            return k.bucket;
    return std::nullopt;
}

bool PayrollBuckets::CountsDays(PayrollBucket bucket)
{
    return bucket == PayrollBucket::UrlaubDays || bucket == PayrollBucket::KrankDays;
}

std::int64_t PayrollBuckets::Shown(PayrollBucket bucket, std::int64_t value)
{
    return CountsDays(bucket) ? value : ShownFigures::Minutes(value);
}

QString PayrollBuckets::ShownText(PayrollBucket bucket, std::int64_t value)
{
    // The shown minutes are turned back into seconds for Hours::Text.
    return CountsDays(bucket) ? QString::number(value) : Hours::Text(Shown(bucket, value) * 60);
}

void PayrollBuckets::AddSurcharges(const ClockPiece& piece, const std::function<bool(QDate)>& publicHoliday,
                                   std::map<PayrollBucket, std::int64_t>* values)
{
    // Empty or reversed pieces add nothing.
    if (piece.end <= piece.begin)
        return;
    // The clock's boundaries of each day the piece touches: 0-4 h, 4-6 h, 6-14 h, 14-20 h, 20-24 h.
    // None of them falls into the hour a clock change skips or repeats.
    static constexpr std::array<int, 6> kHours{0, 4, 6, 14, 20, 24};
    const QDate first = QDateTime::fromSecsSinceEpoch(piece.begin).date();
    // Taking end - 1 keeps a piece that ends exactly at midnight from touching the following day.
    const QDate last = QDateTime::fromSecsSinceEpoch(piece.end - 1).date();
    for (QDate day = first; day <= last; day = day.addDays(1)) {
        // Whether the work period started before this day's midnight; only then is the 0-4 h slice
        // NightEarly and does it carry the previous day's kind.
        const bool begunBefore = piece.periodStart < clockAt(day, 0);
        for (std::size_t i = 0; i + 1 < kHours.size(); ++i) {
            const int hour = kHours[i];
            const std::int64_t seconds =
                std::min(piece.end, clockAt(day, kHours[i + 1])) - std::max(piece.begin, clockAt(day, hour));
            if (seconds <= 0)
                continue;
            const bool early = hour == 0 && begunBefore;
            // The slices 0-4, 4-6 and 20-24 h are night work; 6-14 and 14-20 h are not.
            if (hour == 0 || hour == 4 || hour == 20)
                add(values, early ? PayrollBucket::NightEarly : PayrollBucket::Night, seconds);
            DayKind kind = kindOf(day, hour, publicHoliday);
            if (early)
                kind = std::max(kind, carriedKind(day.addDays(-1), publicHoliday));
            if (const auto bucket = bucketOf(kind))
                add(values, *bucket, seconds);
        }
    }
}

PersonMonthBuckets PayrollBuckets::OfMonth(std::int32_t ident, QDate month, const std::vector<SheetDay>& days,
                                           const std::map<QDate, DayWork>& work, const TargetCalendar& calendar)
{
    PersonMonthBuckets result;
    result.ident = ident;
    // Normalized to the first of the month whatever day was passed.
    result.month = QDate(month.year(), month.month(), 1);
    auto& values = result.values;
    // A public holiday is read from this person's calendar marks; CompanyHoliday marks do not
    // count as one here.
    const auto publicHoliday = [&](QDate day) { return (calendar.day(ident, day, 0).marks & PublicHoliday) != 0; };
    for (const SheetDay& day : days) {
        // The day's shown minutes converted back to seconds, so Worked is a sum of per-day rounded
        // figures.
        add(&values, PayrollBucket::Worked, ShownFigures::OfDay(day).worked * 60);
        // Because of the else-if, a day marked both Vacation and Sick counts as vacation only; it
        // adds a day only when it has credited seconds.
        if (day.marks & Vacation) {
            add(&values, PayrollBucket::Urlaub, day.creditedSeconds);
            add(&values, PayrollBucket::UrlaubDays, day.creditedSeconds > 0 ? 1 : 0);
        } else if (day.marks & Sick) {
            add(&values, PayrollBucket::Krank, day.creditedSeconds);
            add(&values, PayrollBucket::KrankDays, day.creditedSeconds > 0 ? 1 : 0);
        }
        if (day.marks & (PublicHoliday | CompanyHoliday))
            add(&values, PayrollBucket::HolidayCredit, calendar.planned(ident, day.date));
        add(&values, PayrollBucket::Payout, day.payoutSeconds);
        // Days with no entry in work add no surcharges.
        if (const auto found = work.find(day.date); found != work.end())
            for (const ClockPiece& piece : found->second.pieces)
                AddSurcharges(piece, publicHoliday, &values);
    }
    return result;
}

} // namespace worktime
