#pragma once
// Two months (October and November 2026, Saxony) of four persons as a clerk meets them at
// month end, written row by row as the terminals recorded them and collected weekly on
// Fridays at 17:00:
//
//   101 Anna Arnold   Mo-Fr 8:00. Each day 07:30:00 "Montage" 4:00:42, a break from
//                     11:30:42, 12:00:00 "Büro" 4:00:33, "Aus" 16:00:33: 8:01:15 exactly,
//                     so a day shows 8:01 (Montage 4:01, Büro 4:00). Thu 15.10. ill from
//                     10:10 (worked 08:00-10:10), Fri 16.10. ill; Fri 23.10. marked Urlaub
//                     although she worked that day.
//   102 Bernd Brandt  nights, "So-Do=8:00": a shift from 22:00 to 02:00, a break, 02:30 to
//                     06:30 the next morning, "Nacht"; the shift begun Tue 10.11. runs to
//                     07:30 (9:00). No shift on the holiday Wed 18.11.
//   103 Carla Claus   Mo-Fr 7:00 from 01.09.2026; her terminal's first readout holds Mon 12.10.
//                     on. 08:00 "Lager" 4:00, a break, 12:30 "Lager" 3:00, "Aus" 15:30. Nothing
//                     recorded on Wed 21.10. (a forgotten terminal).
//   104 Dieter Dorn   Mo-Fr 8:00, opening balance +5:00 at 01.10.2026. 07:00 "Montage" 4:00, a
//                     break, 11:30 "Montage" 4:00, "Aus" 15:30. His memory was full at the
//                     readouts of 23.10. and 30.10. (its last entry Tue 20.10.'s "Aus"): the
//                     days after are lost. Nothing recorded on Thu 12.11., Urlaub Fri 13.11.;
//                     his terminal was last collected on Fri 20.11.
//
// Public holidays in Saxony: 03.10. and 31.10. (Saturdays), Buß- und Bettag Wed 18.11.2026.
// The figures the tests expect are summed by hand in PayrollScenarioExpected, never
// computed from this builder.
#include "archive/Archive.h"
#include "archive/ArchiveRecord.h"
#include "archive/WorktimeBook.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace hltest {

struct PayrollPerson {
    std::int32_t ident;
    const char* name;
};

inline const std::array<PayrollPerson, 4>& PayrollPersons()
{
    static const std::array<PayrollPerson, 4> persons{
        {{101, "Anna Arnold"}, {102, "Bernd Brandt"}, {103, "Carla Claus"}, {104, "Dieter Dorn"}}};
    return persons;
}

// One person's row of a month, in minutes (a balance at the month's end).
struct PayrollMonth {
    std::int32_t ident;
    int month; // 10 or 11 (2026)
    std::int64_t worked, credited, target, difference, balance;
};

// The figures of every person and month, summed by hand from the description above.
inline const std::vector<PayrollMonth>& PayrollScenarioExpected()
{
    static const std::vector<PayrollMonth> months{
        // Anna, October: 22 workdays (1, 2, 5-9, 12-16, 19-23, 26-30). 20 full days of 8:01
        // (all but 15. and 16.; 23. is worked although marked Urlaub) = 9620, plus 2:10 on
        // the 15. = 9750 (162:30). Credit: 15. 8:00 - 2:10 = 5:50, 16. 8:00, 23. nothing
        // (worked 8:01 >= 8:00) = 830 (13:50). Soll 22 * 480 = 10560. Differenz
        // 9750 + 830 - 10560 = +20; Saldo from 0 at 01.10.: +20.
        {101, 10, 9750, 830, 10560, 20, 20},
        // Anna, November: 20 workdays (21 Mondays-Fridays without 18.11.), each 8:01:
        // 9620 against 9600: +20, Saldo +40.
        {101, 11, 9620, 0, 9600, 20, 40},
        // Bernd, October: 21 shifts on the plan's days (Sun 4, Mon 4, Tue 4, Wed 4, Thu 5),
        // each 8:00 and counted on the evening it began: 10080 against 10080.
        {102, 10, 10080, 0, 10080, 0, 0},
        // Bernd, November: 22 plan days less the holiday 18.11. = 21; 20 shifts of 8:00 and
        // one of 9:00 (10.11.) = 10140 against 10080: +60; the shift begun Mon 30.11. still
        // counts for November.
        {102, 11, 10140, 0, 10080, 60, 60},
        // Carla, October: 22 workdays, 14 worked (12-16, 19, 20, 22, 23, 26-30) at 7:00 =
        // 5880; Soll 22 * 420 = 9240 (her plan owes 1.-9.10. before her first readout):
        // -3360 (-56:00); the balance starts at 01.10. (the month of her first row).
        {103, 10, 5880, 0, 9240, -3360, -3360},
        // Carla, November: 20 workdays, all worked: 8400 against 8400.
        {103, 11, 8400, 0, 8400, 0, -3360},
        // Dieter, October: 22 workdays, 14 worked (1, 2, 5-9, 12-16, 19, 20) = 6720 against
        // 10560: -3840; Saldo +300 - 3840 = -3540 (-59:00).
        {104, 10, 6720, 0, 10560, -3840, -3540},
        // Dieter, November: 20 workdays; 12 worked (2-6, 9-11, 16, 17, 19, 20) = 5760, the
        // 13. Urlaub credits 480, 12. and 23.-27., 30. owe without time: 5760 + 480 - 9600 =
        // -3360; Saldo -3540 - 3360 = -6900 (-115:00).
        {104, 11, 5760, 480, 9600, -3360, -6900},
    };
    return months;
}

// A day a clerk must look at, and a word its reason must hold.
struct PayrollFlag {
    std::int32_t ident;
    QDate date;
    const char* word;
};

// The flagged days of October and November, each once: nothing else is flagged in them.
// Dieter's Tue 20.10. (the day of his memory's last entry) may be flagged or not.
inline std::vector<PayrollFlag> PayrollScenarioFlags()
{
    std::vector<PayrollFlag> flags{{101, QDate(2026, 10, 23), "Urlaub"}};
    // Anna's break from 11:30:42 to 12:00:00 is 0:29:18, short of the 0:30 that 8:01 of work
    // needs: every full day of hers (not Thu 15.10., ill after 2:10, nor Fri 16.10., ill).
    for (QDate d(2026, 10, 1); d <= QDate(2026, 11, 30); d = d.addDays(1))
        if (d.dayOfWeek() <= 5 && d != QDate(2026, 11, 18) && d != QDate(2026, 10, 15) && d != QDate(2026, 10, 16))
            flags.push_back({101, d, "Zu wenig Pause nach § 4 ArbZG: 8:01 Std. Arbeit, nur 0:29 Std. Pause"});
    // Bernd's shift begun on a Sunday at 22:00 works 2:00 of that Sunday.
    for (QDate d(2026, 10, 4); d <= QDate(2026, 11, 30); d = d.addDays(7))
        flags.push_back({102, d, "Arbeit an einem Sonntag (§ 9 ArbZG): 2:00 Std."});
    // The shift begun on Tue 17.11. works 0:00-2:00 and 2:30-6:30 of the holiday after it.
    flags.push_back({102, QDate(2026, 11, 18), "Arbeit an einem gesetzlichen Feiertag (§ 9 ArbZG): 6:00 Std."});
    for (const int day : {1, 2, 5, 6, 7, 8, 9, 21})
        flags.push_back({103, QDate(2026, 10, day), "keine Buchung"});
    for (int day = 21; day <= 30; ++day) // every day after the last entry up to the read
        flags.push_back({104, QDate(2026, 10, day), "voll"});
    flags.push_back({104, QDate(2026, 11, 12), "keine Buchung"});
    for (const int day : {23, 24, 25, 26, 27, 30})
        flags.push_back({104, QDate(2026, 11, day), "noch nicht eingesammelt"});
    return flags;
}

namespace payrollscenario {

constexpr int kBreak = 0x33;
constexpr int kAus = 0x35;

struct Recorder {
    std::int32_t ident;
    std::vector<archive::ArchiveRecord> rows;

    void key(QDate day, QTime at, int code, const char* name, std::int64_t seconds)
    {
        rows.push_back({ident, false, code, day.toString("yyyy-MM-dd ") + at.toString("HH:mm:ss"), 0,
                        QString::fromUtf8(name), static_cast<std::uint32_t>(seconds), QString(), false});
    }
    void state(QDate day, QTime at, int code)
    {
        rows.push_back({ident, false, code, day.toString("yyyy-MM-dd ") + at.toString("HH:mm:ss"), 0, QString(), 0,
                        QString(), false});
    }
};

inline bool Weekday(QDate d) { return d.dayOfWeek() <= 5; }

// The Fridays from `first` to 04.12.2026, each read at 17:00.
inline std::vector<QDateTime> Fridays(QDate first)
{
    std::vector<QDateTime> reads;
    for (QDate d = first; d <= QDate(2026, 12, 4); d = d.addDays(7))
        reads.emplace_back(d, QTime(17, 0));
    return reads;
}

} // namespace payrollscenario

// Stores the rows, the readouts' notes and the book's settings into `archive` (empty).
// False with *error when the archive refused any of it.
inline bool MakePayrollScenario(archive::Archive& archive, QString* error)
{
    using namespace payrollscenario;
    const QDate holiday(2026, 11, 18);
    const QDate first(2026, 10, 1), last(2026, 12, 4);

    Recorder anna{101, {}}, bernd{102, {}}, carla{103, {}}, dieter{104, {}};
    for (QDate d = first; d <= last; d = d.addDays(1)) {
        if (Weekday(d) && d != holiday && d != QDate(2026, 10, 16)) {
            if (d == QDate(2026, 10, 15)) {
                anna.key(d, QTime(8, 0), 1, "Montage", 2 * 3600 + 10 * 60);
                anna.state(d, QTime(10, 10), kAus);
            } else {
                anna.key(d, QTime(7, 30), 1, "Montage", 4 * 3600 + 42);
                anna.state(d, QTime(11, 30, 42), kBreak);
                anna.key(d, QTime(12, 0), 2, "Büro", 4 * 3600 + 33);
                anna.state(d, QTime(16, 0, 33), kAus);
            }
        }
        const int dow = d.dayOfWeek();
        if ((dow <= 4 || dow == 7) && d != holiday && d <= QDate(2026, 12, 3)) {
            const QDate next = d.addDays(1);
            const bool longer = d == QDate(2026, 11, 10);
            bernd.key(d, QTime(22, 0), 3, "Nacht", 4 * 3600);
            bernd.state(next, QTime(2, 0), kBreak);
            bernd.key(next, QTime(2, 30), 3, "Nacht", (longer ? 5 : 4) * 3600);
            bernd.state(next, longer ? QTime(7, 30) : QTime(6, 30), kAus);
        }
        if (Weekday(d) && d != holiday && d >= QDate(2026, 10, 12) && d != QDate(2026, 10, 21)) {
            carla.key(d, QTime(8, 0), 4, "Lager", 4 * 3600);
            carla.state(d, QTime(12, 0), kBreak);
            carla.key(d, QTime(12, 30), 4, "Lager", 3 * 3600);
            carla.state(d, QTime(15, 30), kAus);
        }
        const bool dieterWorks = Weekday(d) && d != holiday &&
                                 (d <= QDate(2026, 10, 20) || (d >= QDate(2026, 11, 2) && d <= QDate(2026, 11, 20))) &&
                                 d != QDate(2026, 11, 12) && d != QDate(2026, 11, 13);
        if (dieterWorks) {
            dieter.key(d, QTime(7, 0), 1, "Montage", 4 * 3600);
            dieter.state(d, QTime(11, 0), kBreak);
            dieter.key(d, QTime(11, 30), 1, "Montage", 4 * 3600);
            dieter.state(d, QTime(15, 30), kAus);
        }
    }

    archive::WorktimeBook book(archive);
    // Each row goes to the first readout read after it; a readout notes its first row's day.
    const auto collect = [&](Recorder& r, const std::vector<QDateTime>& reads, const std::vector<QDate>& full) {
        std::size_t next = 0;
        for (const QDateTime& read : reads) {
            const QString name = QStringLiteral("%1/%2.hld").arg(r.ident).arg(read.toString("yyyyMMdd-HHmmss"));
            std::vector<archive::ArchiveRecord> rows;
            while (next < r.rows.size() &&
                   QDateTime::fromString(r.rows[next].start.day.toString("yyyy-MM-dd ") +
                                             QTime::fromMSecsSinceStartOfDay(r.rows[next].start.clockSecond * 1000)
                                                 .toString("HH:mm:ss"),
                                         "yyyy-MM-dd HH:mm:ss") < read) {
                rows.push_back(r.rows[next]);
                rows.back().readout = name;
                ++next;
            }
            const bool isFull = std::find(full.begin(), full.end(), read.date()) != full.end();
            archive::ReadoutNote note{name, r.ident, read, rows.empty() ? QDate() : rows.front().start.day, read.date(),
                                      isFull ? 2615 : static_cast<int>(rows.size()), 0, isFull, {}};
            if (isFull && rows.empty())
                note.firstDay = QDate(2026, 10, 19); // the same full memory read again
            archive::Archive::Stored stored;
            if (!rows.empty() && !archive.store(rows, &stored, error))
                return false;
            if (!book.noteReadout(note, error))
                return false;
        }
        return true;
    };
    const std::vector<QDate> dieterFull{QDate(2026, 10, 23), QDate(2026, 10, 30)};
    std::vector<QDateTime> dieterReads;
    for (const QDateTime& read : Fridays(QDate(2026, 10, 2)))
        if (read.date() <= QDate(2026, 11, 20))
            dieterReads.push_back(read);
    if (!collect(anna, Fridays(QDate(2026, 10, 2)), {}) || !collect(bernd, Fridays(QDate(2026, 10, 2)), {}) ||
        !collect(carla, Fridays(QDate(2026, 10, 16)), {}) || !collect(dieter, dieterReads, dieterFull))
        return false;

    for (const PayrollPerson& p : PayrollPersons())
        if (!archive.setName(p.ident, QString::fromUtf8(p.name), error))
            return false;
    constexpr std::int64_t h = 3600;
    return book.setSetting(QStringLiteral("land"), QStringLiteral("SN"), error) &&
           book.setSetting(QStringLiteral("office"), QStringLiteral("Tischlerei Beispiel"), error) &&
           book.setPlan(101, {QDate(2026, 10, 1), {8 * h, 8 * h, 8 * h, 8 * h, 8 * h, 0, 0}}, error) &&
           book.setPlan(102, {QDate(2026, 10, 1), {8 * h, 8 * h, 8 * h, 8 * h, 0, 0, 8 * h}}, error) &&
           book.setPlan(103, {QDate(2026, 9, 1), {7 * h, 7 * h, 7 * h, 7 * h, 7 * h, 0, 0}}, error) &&
           book.setPlan(104, {QDate(2026, 10, 1), {8 * h, 8 * h, 8 * h, 8 * h, 8 * h, 0, 0}}, error) &&
           book.setAbsence(101, QDate(2026, 10, 15), QDate(2026, 10, 16), archive::WorktimeBook::Sick(), error) &&
           book.setAbsence(101, QDate(2026, 10, 23), QDate(2026, 10, 23), archive::WorktimeBook::Vacation(), error) &&
           book.setAbsence(104, QDate(2026, 11, 13), QDate(2026, 11, 13), archive::WorktimeBook::Vacation(), error) &&
           book.setOpeningBalance(104, {QDate(2026, 10, 1), 5 * h}, error);
}

} // namespace hltest
