// The hour buckets of payroll: the clock's cuts at their edges, and a month of four persons
// summed by hand.
#include "worktime/PayrollBuckets.h"

#include "PayrollMonthScenario.h"
#include "archive/Actor.h"
#include "worktime/PublicHolidays.h"
#include "worktime/TargetCalendar.h"
#include "worktime/WorktimeEvaluation.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using worktime::PayrollBucket;
using worktime::PayrollBuckets;

namespace {

using Values = std::map<PayrollBucket, std::int64_t>;

// One span of work: begin and end are the stretch to cut, and periodStart is the start of the work
// period it belongs to, which decides whether hours after midnight count as work begun the day
// before. Expected lists only the buckets the span reaches, since the whole map is compared.
struct ClockCase {
    const char* name;
    const char* periodStart; // "yyyy-MM-dd HH:mm" local
    const char* begin;
    const char* end;
    Values expected; // seconds
};

// Reads the text as local time, so the clock-change rows depend on the time zone the tests run in.
std::int64_t at(const char* local)
{
    return QDateTime::fromString(QString::fromLatin1(local), QStringLiteral("yyyy-MM-dd HH:mm")).toSecsSinceEpoch();
}

constexpr std::int64_t kHour = 3600;

} // namespace

// The rows fix the windows: evening night work from 20 h (19-21 h gives one hour), morning night
// work until 6 h, the 0-4 h bucket only for a period begun before midnight, and 24.12. and 31.12.
// from 14 h. Buckets stack: Sunday 23:00 into Monday 05:00 gives Sunday 5 h (23-04 h, carried past
// midnight), Night 2 h (23-24 and 04-05 h) and NightEarly 4 h. A feast with its own bucket takes
// the place of Sunday and Holiday for its hours, as on 25.12.2022 and 01.05.
TEST(PayrollBucketsTest, TheClockCutsAtItsEdges)
{
    using B = PayrollBucket;
    const std::vector<ClockCase> cases{
        {"evening from 19 to 21 h", "2026-12-01 19:00", "2026-12-01 19:00", "2026-12-01 21:00", {{B::Night, kHour}}},
        {"morning from 5 to 7 h", "2026-12-01 05:00", "2026-12-01 05:00", "2026-12-01 07:00", {{B::Night, kHour}}},
        {"over midnight, begun before", "2026-12-01 23:00", "2026-12-01 23:00", "2026-12-02 01:00",
         {{B::Night, kHour}, {B::NightEarly, kHour}}},
        {"from midnight, begun at midnight", "2026-12-02 00:00", "2026-12-02 00:00", "2026-12-02 01:00",
         {{B::Night, kHour}}},
        {"over 4 h, begun the evening before", "2026-12-01 22:00", "2026-12-02 03:00", "2026-12-02 05:00",
         {{B::NightEarly, kHour}, {B::Night, kHour}}},
        {"over 6 h", "2026-12-02 05:30", "2026-12-02 05:30", "2026-12-02 06:30", {{B::Night, 30 * 60}}},
        {"24.12. over 14 h", "2026-12-24 13:00", "2026-12-24 13:00", "2026-12-24 15:00",
         {{B::ChristmasEveNewYearsEve, kHour}}},
        {"Sunday into Monday, begun before midnight", "2026-12-13 23:00", "2026-12-13 23:00", "2026-12-14 05:00",
         {{B::Sunday, 5 * kHour}, {B::Night, 2 * kHour}, {B::NightEarly, 4 * kHour}}},
        {"Monday after a Sunday, begun after midnight", "2026-12-14 00:30", "2026-12-14 00:30", "2026-12-14 01:30",
         {{B::Night, kHour}}},
        {"a holiday on a Saturday (03.10.)", "2026-10-03 10:00", "2026-10-03 10:00", "2026-10-03 12:00",
         {{B::Holiday, 2 * kHour}}},
        {"25.12. on a Sunday: 150 %, not also Sunday", "2022-12-25 10:00", "2022-12-25 10:00", "2022-12-25 11:00",
         {{B::ChristmasMayDay, kHour}}},
        {"1.5. into 2.5., begun before midnight", "2026-05-01 22:00", "2026-05-01 22:00", "2026-05-02 05:00",
         {{B::ChristmasMayDay, 6 * kHour}, {B::Night, 3 * kHour}, {B::NightEarly, 4 * kHour}}},
        {"31.12. into Neujahr", "2026-12-31 13:00", "2026-12-31 13:00", "2027-01-01 01:00",
         {{B::ChristmasEveNewYearsEve, 10 * kHour}, {B::Holiday, kHour}, {B::Night, 4 * kHour},
          {B::NightEarly, kHour}}},
        // The clock goes back from 3 to 2 h: 0-4 h by the clock are five hours.
        {"a night into the end of summer time", "2026-10-24 22:00", "2026-10-24 22:00", "2026-10-25 06:30",
         {{B::Night, 4 * kHour}, {B::NightEarly, 5 * kHour}, {B::Sunday, 7 * kHour + 30 * 60}}},
        // The clock skips from 2 to 3 h: 0-4 h by the clock are three hours.
        {"a night into summer time", "2026-03-28 22:00", "2026-03-28 22:00", "2026-03-29 06:00",
         {{B::Night, 4 * kHour}, {B::NightEarly, 3 * kHour}, {B::Sunday, 5 * kHour}}},
    };
    // Answers whether a date is a public holiday from the Saxon list, which is rebuilt and
    // searched for the exact date on each question.
    const auto holiday = [](QDate day) {
        for (const worktime::Holiday& h : worktime::PublicHolidays::Of(day.year(), QStringLiteral("SN")))
            if (h.date == day)
                return true;
        return false;
    };
    // Values starts empty for each row, so what AddSurcharges writes must equal the expected map
    // exactly, with no extra or zero entries.
    for (const ClockCase& c : cases) {
        Values values;
        PayrollBuckets::AddSurcharges({at(c.begin), at(c.end), at(c.periodStart)}, holiday, &values);
        EXPECT_EQ(values, c.expected) << c.name;
    }
}

// Key and Name must be distinct over All, and FromKey must invert Key, with an unknown key giving
// nullopt. ShownText rounds a time bucket to minutes (12 h + 80 s → 12:01) and writes a day-count
// bucket such as UrlaubDays as a plain number.
TEST(PayrollBucketsTest, KeysAndNamesAreOnePerBucketAndReadBack)
{
    QStringList keys, names;
    for (const PayrollBucket b : PayrollBuckets::All()) {
        keys << PayrollBuckets::Key(b);
        names << PayrollBuckets::Name(b);
        EXPECT_EQ(PayrollBuckets::FromKey(PayrollBuckets::Key(b)), b);
    }
    EXPECT_EQ(keys.removeDuplicates(), 0);
    EXPECT_EQ(names.removeDuplicates(), 0);
    EXPECT_EQ(PayrollBuckets::FromKey(QStringLiteral("Arbeitszeit")), std::nullopt);
    EXPECT_EQ(PayrollBuckets::Name(PayrollBucket::NightEarly), QStringLiteral("Nachtarbeit 0-4 Uhr"));
    EXPECT_EQ(PayrollBuckets::ShownText(PayrollBucket::Sunday, 12 * kHour + 80), QStringLiteral("12:01"));
    EXPECT_EQ(PayrollBuckets::ShownText(PayrollBucket::UrlaubDays, 5), QStringLiteral("5"));
}

class PayrollMonthTest : public ::testing::Test {
protected:
    // Order matters here: the archive is opened before the scenario is written into it, and the
    // calendar loads from the filled archive before today is set on it. TearDown clears the actor
    // override so later tests do not inherit it.
    void SetUp() override
    {
        archive::Actor::SetOverride(QStringLiteral("clerk@office"));
        QString error;
        ASSERT_TRUE(archive_.open(dir_.path(), {}, &error)) << error.toStdString();
        ASSERT_TRUE(hltest::MakePayrollMonthScenario(archive_, &error)) << error.toStdString();
        ASSERT_TRUE(calendar_.load(archive_, &error)) << error.toStdString();
        calendar_.setToday(hltest::PayrollMonthToday());
    }
    void TearDown() override { archive::Actor::SetOverride({}); }

    // Declared before archive_, so the temporary directory is destroyed after the archive that
    // lives in it.
    QTemporaryDir dir_;
    archive::Archive archive_;
    worktime::TargetCalendar calendar_;
};

TEST_F(PayrollMonthTest, EachPersonsBucketsAreThoseSummedByHand)
{
    worktime::WorktimeEvaluation evaluation(archive_, calendar_);
    // Each person's buckets are compared after Shown converts every stored value, against the
    // hand-summed rows kept for the same ident.
    for (const hltest::PayrollMonthPerson& p : hltest::PayrollMonthPersons()) {
        worktime::PersonMonthBuckets buckets;
        QString error;
        ASSERT_TRUE(evaluation.buckets(p.ident, 2026, 12, &buckets, &error)) << error.toStdString();
        EXPECT_EQ(buckets.ident, p.ident);
        EXPECT_EQ(buckets.month, hltest::PayrollMonth());
        std::map<PayrollBucket, std::int64_t> shown, expected;
        for (const auto& [bucket, value] : buckets.values)
            shown[bucket] = PayrollBuckets::Shown(bucket, value);
        for (const hltest::PayrollMonthBucket& e : hltest::PayrollMonthExpected())
            if (e.ident == p.ident)
                expected[e.bucket] = e.shown;
        EXPECT_EQ(shown, expected) << p.name;
    }
}

// Person 202 is paid out 10 h in December: payoutSeconds is 36000, shown as 600 because
// ShownFigures works in minutes, as the ×60 on the scenario's balance constant also shows. The
// lowered balance then becomes January's balance before.
TEST_F(PayrollMonthTest, ThePayoutLowersTheMonthsBalanceAndEveryLaterOne)
{
    worktime::WorktimeEvaluation evaluation(archive_, calendar_);
    worktime::MonthSheet december, january;
    QString error;
    ASSERT_TRUE(evaluation.month(202, QString(), 2026, 12, &december, &error)) << error.toStdString();
    ASSERT_TRUE(evaluation.month(202, QString(), 2027, 1, &january, &error)) << error.toStdString();
    EXPECT_EQ(december.payoutSeconds, 10 * kHour);
    EXPECT_EQ(december.balanceBeforeSeconds, 0);
    EXPECT_EQ(december.balanceAfterSeconds, hltest::kPayrollMonthOttoBalance * 60);
    const worktime::ShownMonth shown = worktime::ShownFigures::OfMonth(december);
    EXPECT_EQ(shown.payout, 600);
    EXPECT_EQ(shown.balanceAfter, hltest::kPayrollMonthOttoBalance);
    EXPECT_EQ(january.payoutSeconds, 0);
    EXPECT_EQ(january.balanceBeforeSeconds, hltest::kPayrollMonthOttoBalance * 60);
    // The summary's periods carry it from the month's last day on, as the timesheet does.
    std::vector<worktime::TargetPeriod> periods;
    // Daily periods from 30.12. to 01.01.: the payout already lowers the balance on 31.12., the
    // month's last day, and the lowered balance holds on 01.01.
    ASSERT_TRUE(evaluation.periods(202, QDate(2026, 12, 30), QDate(2027, 1, 1), records::SummaryPeriod::Day, &periods,
                                   &error))
        << error.toStdString();
    ASSERT_EQ(periods.size(), 3u);
    EXPECT_EQ(periods[0].balanceSeconds, 0);
    EXPECT_EQ(periods[1].balanceSeconds, hltest::kPayrollMonthOttoBalance * 60);
    EXPECT_EQ(periods[2].balanceSeconds, hltest::kPayrollMonthOttoBalance * 60);
}
