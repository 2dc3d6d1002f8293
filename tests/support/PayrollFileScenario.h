#pragma once
// November 2026 of four persons as it goes to payroll, its buckets and the office's settings
// written by hand, so that the files' tests compare against numbers a person can check:
//
//   101 Anna Arnold   PNR 1001               worked 160:30, Urlaub 16:00 on 2 days
//   102 Bernd Brandt  PNR 1002, KST 200      worked 150:00, night 120:00 (of it 0-4 h 40:00),
//                                            Sunday 32:00, holiday 8:00
//   103 Carla Claus   PNR 42                 worked 133:00, Krank 7:00 on 1 day, holiday
//                                            credit 7:00
//   104 Dieter Dorn   PNR 1004               worked 127:20:42 (shown 127:21, 127,35
//                                            hours), paid out 10:00
//
// Wage types: Arbeitszeit 100, Urlaub 110/111 (days), Krank 120/121 (days), Feiertags-
// gutschrift 130, Auszahlung 140, Nacht 200, Nacht 0-4 201, Sonntag 202, Feiertag 203.
// Beraternummer 1234567, Mandantennummer 12345.
#include "WorktimeRows.h"
#include "archive/Archive.h"
#include "archive/Corrections.h"
#include "payroll/PayrollHandover.h"
#include "worktime/MonthClose.h"
#include "payroll/PayrollSetup.h"
#include "worktime/PayrollBuckets.h"

#include <QDate>
#include <QFile>
#include <QString>

#include <cstdint>
#include <map>
#include <vector>

namespace hltest {

inline QDate PayrollFileMonth() { return QDate(2026, 11, 1); }

inline std::map<std::int32_t, QString> PayrollFileNames()
{
    return {{101, "Anna Arnold"}, {102, "Bernd Brandt"}, {103, "Carla Claus"}, {104, "Dieter Dorn"}};
}

inline std::vector<worktime::PersonMonthBuckets> PayrollFileBuckets()
{
    using B = worktime::PayrollBucket;
    constexpr std::int64_t h = 3600;
    const QDate m = PayrollFileMonth();
    return {
        {101, m, {{B::Worked, 160 * h + 30 * 60}, {B::Urlaub, 16 * h}, {B::UrlaubDays, 2}}},
        {102, m, {{B::Worked, 150 * h}, {B::Night, 120 * h}, {B::NightEarly, 40 * h}, {B::Sunday, 32 * h},
                  {B::Holiday, 8 * h}, {B::Krank, 0}}},
        {103, m, {{B::Worked, 133 * h}, {B::Krank, 7 * h}, {B::KrankDays, 1}, {B::HolidayCredit, 7 * h}}},
        {104, m, {{B::Worked, 127 * h + 20 * 60 + 42}, {B::Payout, 10 * h}}},
    };
}

inline payroll::PayrollSetup PayrollFileSetup()
{
    using B = worktime::PayrollBucket;
    payroll::PayrollSetup setup;
    setup.adviser = "1234567";
    setup.client = "12345";
    setup.wageTypes = {{B::Worked, 100}, {B::Urlaub, 110},   {B::UrlaubDays, 111}, {B::Krank, 120},
                       {B::KrankDays, 121}, {B::HolidayCredit, 130}, {B::Payout, 140}, {B::Night, 200},
                       {B::NightEarly, 201}, {B::Sunday, 202}, {B::Holiday, 203}};
    setup.personnelNumbers = {{101, "1001"}, {102, "1002"}, {103, "42"}, {104, "1004"}};
    setup.costCentres = {{102, "200"}};
    return setup;
}

// A source that hands out `buckets` and `setup` for the scenario's month, nothing for others.
inline payroll::PayrollHandover::Source PayrollFileSource(std::vector<worktime::PersonMonthBuckets> buckets,
                                                         payroll::PayrollSetup setup)
{
    return [buckets, setup](archive::Archive&, QDate month, std::vector<worktime::PersonMonthBuckets>* out,
                            payroll::PayrollSetup* settings, QString*) {
        out->clear();
        if (month == PayrollFileMonth())
            *out = buckets;
        *settings = setup;
        return true;
    };
}

// The rows behind the month in an archive: each person 8 hours on Monday 02.11. and on
// Tuesday 03.11., each day with a break of 30 minutes, but 101's Tuesday 11 hours with 45
// minutes' break, a day the checks flag (more than 10 hours); with the names.
inline bool StorePayrollFileRows(archive::Archive& archive, QString* error)
{
    using namespace worktimetest;
    std::vector<archive::ArchiveRecord> rows;
    for (const auto& [ident, name] : PayrollFileNames()) {
        if (!archive.setName(ident, name, error))
            return false;
        rows.push_back(Event(ident, "2026-11-02 08:00:00", 1, 4 * kHour));
        rows.push_back(Event(ident, "2026-11-02 12:00:00", kBreak, 30 * kMinute));
        rows.push_back(Event(ident, "2026-11-02 12:30:00", 1, 4 * kHour));
        rows.push_back(Event(ident, "2026-11-02 16:30:00", kAus));
        if (ident == 101) {
            rows.push_back(Event(ident, "2026-11-03 07:00:00", 1, 5 * kHour + 30 * kMinute));
            rows.push_back(Event(ident, "2026-11-03 12:30:00", kBreak, 45 * kMinute));
            rows.push_back(Event(ident, "2026-11-03 13:15:00", 1, 5 * kHour + 30 * kMinute));
            rows.push_back(Event(ident, "2026-11-03 18:45:00", kAus));
        } else {
            rows.push_back(Event(ident, "2026-11-03 07:00:00", 1, 4 * kHour));
            rows.push_back(Event(ident, "2026-11-03 11:00:00", kBreak, 30 * kMinute));
            rows.push_back(Event(ident, "2026-11-03 11:30:00", 1, 4 * kHour));
            rows.push_back(Event(ident, "2026-11-03 15:30:00", kAus));
        }
    }
    archive::Archive::Stored stored;
    return archive.store(rows, &stored, error);
}

// 101's long Tuesday acknowledged.
inline bool AcknowledgePayrollFileDay(archive::Archive& archive, QString* error)
{
    archive::Correction c;
    c.ident = 101;
    c.kind = archive::Correction::Kind::Acknowledge;
    c.day = QDate(2026, 11, 3);
    c.reason = QStringLiteral("Inventur");
    return archive::Corrections::Add(archive, &c, error);
}

// The month closed for every person, the timesheet kept in `folder` a stub.
inline bool ClosePayrollFileMonth(archive::Archive& archive, const QString& folder, QString* error)
{
    const auto sheet = [](archive::Archive&, const std::map<std::int32_t, QString>&, QDate,
                          const std::vector<std::int32_t>&, const QString& path, QString*) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write("%PDF-") == 5;
    };
    std::vector<archive::ClosedMonth> closed;
    return worktime::MonthClose::Close(archive, folder, PayrollFileNames(), PayrollFileMonth(), {}, sheet, &closed, error);
}

} // namespace hltest
