#pragma once
// December 2026 (Saxony) of four persons as payroll pays it: night, Sunday and holiday work,
// the afternoons of 24.12. and 31.12., an absence over part of a day and overtime paid out.
// Rows written by hand, in one readout read on 04.01.2027 at 17:00.
//
//   201 Nina Nacht   "So-Do=8:00"; five night shifts, each 22:00 to 06:30 the next morning
//                    (8:30, one key, no break): begun Sun 06.12., Mon 07.12., Thu 24.12.,
//                    Sat 26.12. and Thu 31.12. (that one runs into Neujahr, a holiday, and
//                    counts for December, the month it began in).
//   202 Otto Ost     "Mo-Fr=8:00"; 08:00 "Werkstatt" 4:00, a break, 12:30 "Montage" 4:00, "Aus"
//                    16:30 on every weekday but the holiday 25.12., Urlaub Mon 14. to Fri
//                    18.12., and Wed 09.12.: 08:00 to 10:30, then ill (Krank). 10:00 of his
//                    overtime paid out in December.
//   203 Paula Pohl   no plan; Sundays 13.12. and 20.12. 10:00:00 "Lager" 6:00:40, "Aus":
//                    each day shows 6:01, the month's Sunday seconds 12:01:20 show 12:01.
//   204 Rudi Rand    no plan; Tue 01.12. 14:00 to 22:00; Fri 18.12. 23:30 to Sat 05:00; Mon
//                    21.12. 00:30 to 05:00 (begun after midnight: its 0-4 h are plain night).
//
// The buckets in PayrollMonthExpected are summed by hand from this description, never
// computed from the builder.
#include "archive/Archive.h"
#include "archive/ArchiveRecord.h"
#include "archive/Payouts.h"
#include "archive/WorktimeBook.h"
#include "worktime/PayrollBuckets.h"
#include "worktime/TargetCalendar.h"
#include "worktime/WorktimeEvaluation.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <cstdint>
#include <vector>

namespace hltest {

struct PayrollMonthPerson {
    std::int32_t ident;
    const char* name;
};

inline const std::vector<PayrollMonthPerson>& PayrollMonthPersons()
{
    static const std::vector<PayrollMonthPerson> persons{
        {201, "Nina Nacht"}, {202, "Otto Ost"}, {203, "Paula Pohl"}, {204, "Rudi Rand"}};
    return persons;
}

inline QDate PayrollMonth() { return QDate(2026, 12, 1); }
// The day the scenario is looked at from: every day of December has come.
inline QDate PayrollMonthToday() { return QDate(2027, 1, 4); }

// A bucket of a person's December as shown: minutes, or days.
struct PayrollMonthBucket {
    std::int32_t ident;
    worktime::PayrollBucket bucket;
    std::int64_t shown;
};

// Every bucket with a value; every other is empty.
inline const std::vector<PayrollMonthBucket>& PayrollMonthExpected()
{
    using B = worktime::PayrollBucket;
    static const std::vector<PayrollMonthBucket> buckets{
        // Nina: 5 shifts of 8:30 = 2550. Each has night 22-24 and 4-6 (240) and 0-4 begun
        // before midnight (240). Sunday: 06.12. 22-24 (120) and Mon 07.12. 0-4 (240), Sun
        // 27.12. 4-6:30 (150) = 510. 24.12. 22-24 (120) and 31.12. 22-24 (120) = 240.
        // 25.12. 0-6:30 (390), 26.12. 22-24 (120), 27.12. 0-4 carried from the 26th (240) =
        // 750. Neujahr 0-6:30 (390). No holiday credit: 25.12. is a Friday, 26.12. a
        // Saturday, on which her plan owes nothing.
        {201, B::Worked, 2550},
        {201, B::Night, 1200},
        {201, B::NightEarly, 1200},
        {201, B::Sunday, 510},
        {201, B::Holiday, 390},
        {201, B::ChristmasEveNewYearsEve, 240},
        {201, B::ChristmasMayDay, 750},
        // Otto: 23 weekdays less 25.12.; 16 full days of 8:00 (1-4, 7, 8, 10, 11, 21-24,
        // 28-31) = 7680, plus 2:30 on the 9th = 7830. Urlaub 5 days of 8:00 = 2400; Krank
        // 8:00 - 2:30 = 330 on one day. Holiday credit: 25.12. (Friday) 480. 24.12. and 31.12.
        // 14:00-16:30 = 150 each. Paid out 10:00.
        {202, B::Worked, 7830},
        {202, B::Urlaub, 2400},
        {202, B::UrlaubDays, 5},
        {202, B::Krank, 330},
        {202, B::KrankDays, 1},
        {202, B::HolidayCredit, 480},
        {202, B::Payout, 600},
        {202, B::ChristmasEveNewYearsEve, 300},
        // Paula: two days of 6:00:40, each shown 6:01 = 722; Sunday 2 * 6:00:40 = 12:01:20,
        // rounded once for the month: 721.
        {203, B::Worked, 722},
        {203, B::Sunday, 721},
        // Rudi: 8:00 + 5:30 + 4:30 = 1080. Night: 20-22 (120), 23:30-24 (30), Sat 4-5 (60),
        // Mon 0:30-4 (210, begun after midnight), 4-5 (60) = 480; Sat 0-4 (240) begun before.
        {204, B::Worked, 1080},
        {204, B::Night, 480},
        {204, B::NightEarly, 240},
    };
    return buckets;
}

// Otto's balance at the end of December in minutes: Ist 7830 + Gutschrift 2730 against Soll
// 22 * 480 = 10560 is 0, from 0 at the start of his first month, less the 10:00 paid out.
constexpr std::int64_t kPayrollMonthOttoBalance = -600;

namespace payrollmonthscenario {

constexpr int kBreak = 0x33;
constexpr int kAus = 0x35;

struct Rows {
    std::vector<archive::ArchiveRecord> rows;

    // A key event at `start` ("yyyy-MM-dd HH:mm:ss") of `seconds`, ended by "Aus" unless a
    // break follows.
    void key(std::int32_t ident, const QDateTime& start, int code, const char* name, std::int64_t seconds,
             int endState = kAus)
    {
        rows.push_back({ident, false, code, start.toString("yyyy-MM-dd HH:mm:ss"), 0, QString::fromUtf8(name),
                        static_cast<std::uint32_t>(seconds), QStringLiteral("dez.hld"), false});
        rows.push_back({ident, false, endState, start.addSecs(seconds).toString("yyyy-MM-dd HH:mm:ss"), 0, QString(), 0,
                        QStringLiteral("dez.hld"), false});
    }
};

} // namespace payrollmonthscenario

// Stores the scenario into `archive` (empty); false with *error when the archive refused any of it.
inline bool MakePayrollMonthScenario(archive::Archive& archive, QString* error)
{
    using namespace payrollmonthscenario;
    constexpr std::int64_t h = 3600;
    const QDate month = PayrollMonth();
    Rows r;
    for (const int day : {6, 7, 24, 26, 31})
        r.key(201, QDateTime(month.addDays(day - 1), QTime(22, 0)), 1, "Nacht", 8 * h + 30 * 60);
    for (QDate d = month; d.month() == 12; d = d.addDays(1)) {
        if (d.dayOfWeek() > 5 || d.day() == 25 || (d.day() >= 14 && d.day() <= 18))
            continue;
        if (d.day() == 9) {
            r.key(202, QDateTime(d, QTime(8, 0)), 1, "Werkstatt", 2 * h + 30 * 60);
            continue;
        }
        r.key(202, QDateTime(d, QTime(8, 0)), 1, "Werkstatt", 4 * h, kBreak);
        r.key(202, QDateTime(d, QTime(12, 30)), 2, "Montage", 4 * h);
    }
    for (const int day : {13, 20})
        r.key(203, QDateTime(month.addDays(day - 1), QTime(10, 0)), 3, "Lager", 6 * h + 40);
    r.key(204, QDateTime(QDate(2026, 12, 1), QTime(14, 0)), 4, "Schicht", 8 * h);
    r.key(204, QDateTime(QDate(2026, 12, 18), QTime(23, 30)), 4, "Schicht", 5 * h + 30 * 60);
    r.key(204, QDateTime(QDate(2026, 12, 21), QTime(0, 30)), 4, "Schicht", 4 * h + 30 * 60);
    std::stable_sort(r.rows.begin(), r.rows.end(), [](const archive::ArchiveRecord& a, const archive::ArchiveRecord& b) {
        return std::tie(a.ident, a.start.day, a.start.clockSecond) < std::tie(b.ident, b.start.day, b.start.clockSecond);
    });
    archive::Archive::Stored stored;
    if (!archive.store(r.rows, &stored, error))
        return false;
    archive::WorktimeBook book(archive);
    for (const PayrollMonthPerson& p : PayrollMonthPersons()) {
        const archive::ReadoutNote note{QStringLiteral("dez.hld"), p.ident, QDateTime(QDate(2027, 1, 4), QTime(17, 0)),
                                        month, QDate(2027, 1, 4), 100, 0, false, {}};
        if (!archive.setName(p.ident, QString::fromUtf8(p.name), error) || !book.noteReadout(note, error))
            return false;
    }
    archive::Payout payout{0, 202, month, 10 * h, QStringLiteral("Auszahlung Dezember"), {}, {}};
    return book.setSetting(QStringLiteral("land"), QStringLiteral("SN"), error) &&
           book.setPlan(201, {QDate(2026, 11, 1), {8 * h, 8 * h, 8 * h, 8 * h, 0, 0, 8 * h}}, error) &&
           book.setPlan(202, {QDate(2026, 11, 1), {8 * h, 8 * h, 8 * h, 8 * h, 8 * h, 0, 0}}, error) &&
           book.setAbsence(202, QDate(2026, 12, 14), QDate(2026, 12, 18), archive::WorktimeBook::Vacation(), error) &&
           book.setAbsence(202, QDate(2026, 12, 9), QDate(2026, 12, 9), archive::WorktimeBook::Sick(), error) &&
           archive::Payouts::Add(archive, &payout, error);
}

// The scenario's December of every person as the timesheet evaluates it, seen from
// PayrollMonthToday(); false with *error when the archive could not be read.
inline bool PayrollMonthSheets(archive::Archive& archive, std::vector<worktime::MonthSheet>* sheets, QString* error)
{
    worktime::TargetCalendar calendar;
    if (!calendar.load(archive, error))
        return false;
    calendar.setToday(PayrollMonthToday());
    worktime::WorktimeEvaluation evaluation(archive, calendar);
    sheets->clear();
    for (const PayrollMonthPerson& p : PayrollMonthPersons()) {
        sheets->emplace_back();
        if (!evaluation.month(p.ident, QString::fromUtf8(p.name), PayrollMonth().year(), PayrollMonth().month(),
                              &sheets->back(), error))
            return false;
    }
    return true;
}

} // namespace hltest
