#pragma once
// Archive rows and readout notes written by hand for the working-time tests: one person
// (ident 9, Mo-Fr 8:00) with one day of each kind a clerk must look at, and ordinary weeks
// with none.
#include "archive/ArchiveRecord.h"
#include "archive/WorktimeBook.h"

#include <QByteArray>
#include <QStringList>
#include <QDateTime>
#include <QStringList>
#include <QTime>

#include <utility>
#include <vector>

namespace worktimetest {

constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kMinute = 60;
constexpr int kAus = 0x35;
constexpr int kBreak = 0x33;

// A key event (code 1..20, named "Taste N") or a state at `start` ("yyyy-MM-dd HH:mm:ss").
inline archive::ArchiveRecord Event(std::int32_t ident, const char* start, int code, std::int64_t seconds = 0,
                                    bool open = false)
{
    const bool key = code >= 1 && code <= 20;
    return {ident, false, code, QString::fromLatin1(start), 0,
            key ? QStringLiteral("Taste %1").arg(code) : QString(), static_cast<std::uint32_t>(seconds),
            QStringLiteral("r.hld"), open};
}

// Ident 9's rows on `date`: key 1 for each "HH:MM-HH:MM" of `spans`, a break ("U") after
// each but the last, "Aus" after the last.
inline std::vector<archive::ArchiveRecord> SpanRows(QDate date, const QString& spans)
{
    std::vector<archive::ArchiveRecord> rows;
    const QStringList parts = spans.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QTime begin = QTime::fromString(parts[i].section(QLatin1Char('-'), 0, 0), QStringLiteral("HH:mm"));
        const QTime end = QTime::fromString(parts[i].section(QLatin1Char('-'), 1, 1), QStringLiteral("HH:mm"));
        const auto at = [&](QTime t) {
            return QDateTime(date, t).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1();
        };
        rows.push_back(Event(9, at(begin).constData(), 1, begin.secsTo(end)));
        rows.push_back(Event(9, at(end).constData(), i + 1 < parts.size() ? kBreak : kAus));
    }
    return rows;
}

inline archive::ReadoutNote Note(const char* readout, const char* readAt, QDate first, bool full = false)
{
    const QDateTime at = QDateTime::fromString(QString::fromLatin1(readAt), "yyyy-MM-dd HH:mm:ss");
    return {QString::fromLatin1(readout), 9, at, first, at.date(), full ? 2615 : 40, 0, full, QDateTime()};
}

inline const archive::WeekPlan& FlagPlan()
{
    static const archive::WeekPlan plan{QDate(2026, 1, 1), {8 * kHour, 8 * kHour, 8 * kHour, 8 * kHour, 8 * kHour, 0, 0}};
    return plan;
}

struct FlagFixture {
    std::vector<archive::ArchiveRecord> rows;
    std::vector<archive::ReadoutNote> notes;
};

// November 2026: Mon 02. without "Aus" (its work period runs on, 34 hours, into Tuesday's);
// Tue 03. 11 hours; Wed 04. begun 10 hours after Tuesday's end; Thu 05. and Fri 06. in no readout (the first ends on Wednesday, the second
// begins on Monday 09.); the second readout's memory was full (flagged from its last
// entry to its read, Tue 10.); Tue 10. a key still running at the read.
inline FlagFixture OneOfEachFlag()
{
    return {{
                Event(9, "2026-11-02 08:00:00", 1, 4 * kHour),
                Event(9, "2026-11-03 07:00:00", 1, 11 * kHour), Event(9, "2026-11-03 18:00:00", kAus),
                Event(9, "2026-11-04 04:00:00", 1, 4 * kHour), Event(9, "2026-11-04 08:00:00", kAus),
                Event(9, "2026-11-09 08:00:00", 1, 2 * kHour), Event(9, "2026-11-09 10:00:00", kAus),
                Event(9, "2026-11-10 08:00:00", 2, 0, true),
            },
            {Note("9/a.hld", "2026-11-04 17:00:00", QDate(2026, 11, 2)),
             Note("9/b.hld", "2026-11-10 12:00:00", QDate(2026, 11, 9), true)}};
}

// The same weeks without a day to look at: a break, a night's work ended after midnight (the
// evening's day) and the next day's begun 13 hours after it, a weekend without work, exactly
// 10 hours with the 45 minutes of break they need, exactly 11 hours of rest; readouts that overlap,
// and one that begins on the workday after the last one's read day (a weekend between).
inline FlagFixture OrdinaryWeeks()
{
    return {{
                Event(9, "2026-11-02 08:00:00", 1, 4 * kHour), Event(9, "2026-11-02 12:00:00", kBreak),
                Event(9, "2026-11-02 12:30:00", 2, 4 * kHour), Event(9, "2026-11-02 16:30:00", kAus),
                Event(9, "2026-11-03 20:00:00", 1, 5 * kHour), Event(9, "2026-11-04 01:00:00", kAus),
                Event(9, "2026-11-04 14:00:00", 1, 2 * kHour), Event(9, "2026-11-04 16:00:00", kAus),
                Event(9, "2026-11-05 06:15:00", 1, 5 * kHour), Event(9, "2026-11-05 11:15:00", kBreak),
                Event(9, "2026-11-05 12:00:00", 2, 5 * kHour), Event(9, "2026-11-05 17:00:00", kAus),
                Event(9, "2026-11-06 04:00:00", 1, 2 * kHour), Event(9, "2026-11-06 06:00:00", kAus),
                Event(9, "2026-11-09 08:00:00", 1, 2 * kHour), Event(9, "2026-11-09 10:00:00", kAus),
            },
            {Note("9/a.hld", "2026-11-04 17:00:00", QDate(2026, 11, 2)),
             Note("9/b.hld", "2026-11-06 17:00:00", QDate(2026, 11, 3)),
             Note("9/c.hld", "2026-11-10 12:00:00", QDate(2026, 11, 9))}};
}

// Stores a fixture with FlagPlan() for ident 9; false with *error when it could not.
inline bool StoreFixture(archive::Archive& archive, const FlagFixture& fixture, QString* error)
{
    archive::Archive::Stored stored;
    archive::WorktimeBook book(archive);
    if (!archive.store(fixture.rows, &stored, error) || !book.setPlan(9, FlagPlan(), error))
        return false;
    for (const archive::ReadoutNote& note : fixture.notes)
        if (!book.noteReadout(note, error))
            return false;
    return true;
}

// Key time whose seconds a minute's rounding tells apart, for ident 9 on FlagPlan() (Mo-Fr
// 8:00): each day worked is an event of key 1 at 08:00, of key 2 after it as long when the
// case has two keys, ended by "Aus".
struct RoundingCase {
    const char* name;
    std::vector<std::pair<QDate, std::int64_t>> days; // the seconds worked on each, per key
    int keys = 1;
};

inline std::vector<archive::ArchiveRecord> RoundingRows(const RoundingCase& c)
{
    std::vector<archive::ArchiveRecord> rows;
    for (const auto& [day, seconds] : c.days) {
        QDateTime at(day, QTime(8, 0));
        for (int key = 1; key <= c.keys + 1; ++key) {
            const QByteArray text = at.toString("yyyy-MM-dd HH:mm:ss").toLatin1();
            rows.push_back(key <= c.keys ? Event(9, text.constData(), key, seconds) : Event(9, text.constData(), kAus));
            at = at.addSecs(seconds);
        }
    }
    return rows;
}

// Half minutes either way (x:xx:29, :30, :31 over and under 8:00); two short days whose
// exact sum 10:51:30 reads 10:52 as a sum but 5:26 + 5:26 as days; two keys of 4:00:30 a
// day (8:01 exact, 4:01 + 4:01 shown); and every weekday of October and November 2026 with
// seconds that wander through the minute.
inline std::vector<RoundingCase> RoundingCases()
{
    const auto d = [](int month, int day) { return QDate(2026, month, day); };
    RoundingCase many{"two months of wandering seconds", {}};
    for (QDate day = d(10, 1); day <= d(11, 30); day = day.addDays(1))
        if (day.dayOfWeek() <= 5)
            many.days.push_back({day, 7 * kHour + 59 * kMinute + (day.dayOfYear() * 7) % 120});
    return {
        {"half minutes",
         {{d(11, 2), 8 * kHour + 29}, {d(11, 3), 8 * kHour + 30}, {d(11, 4), 8 * kHour + 31},
          {d(11, 5), 8 * kHour - 29}, {d(11, 6), 8 * kHour - 30}, {d(11, 9), 8 * kHour - 31}}},
        {"short days", {{d(11, 2), 5 * kHour + 25 * kMinute + 45}, {d(11, 3), 5 * kHour + 25 * kMinute + 45}}},
        {"two keys", {{d(11, 2), 4 * kHour + 30}, {d(11, 3), 4 * kHour + 30}}, 2},
        many,
    };
}

// A week in June 2026 for the record of time beyond 8 hours (§ 16 (2) ArbZG), in Sachsen's
// Crostwitz, where Fronleichnam (Thu 04.06.) is a holiday; summed by hand:
//   ident 9:  Mon 01. 9:30                      -> 1:30 beyond 8 hours
//             Tue 02. exactly 8:00              -> nothing
//             Wed 03. 22:00 to Thu 07:00 (9:00) -> 1:00 beyond, all Wednesday's (the day it began)
//             Thu 04. Fronleichnam, 2:00        -> 2:00 on a holiday
//             Sat 06. 9:00                      -> 1:00 beyond (Saturday is a workday)
//             Sun 07. 3:00                      -> 3:00 on a Sunday
//             Summe: Ist 32:30, beyond 3:30, Sunday and holiday 5:00
//   ident 11: Mon 01. 10:15                     -> 2:15 beyond; Summe 10:15, 2:15, 0:00
//   Summe alle: Ist 42:45, beyond 5:45, Sunday and holiday 5:00
inline std::vector<archive::ArchiveRecord> OvertimeWeek()
{
    return {
        Event(9, "2026-06-01 08:00:00", 1, 9 * kHour + 30 * kMinute), Event(9, "2026-06-01 17:30:00", kAus),
        Event(11, "2026-06-01 07:00:00", 1, 10 * kHour + 15 * kMinute), Event(11, "2026-06-01 17:15:00", kAus),
        Event(9, "2026-06-02 08:00:00", 1, 8 * kHour), Event(9, "2026-06-02 16:00:00", kAus),
        Event(9, "2026-06-03 22:00:00", 1, 9 * kHour), Event(9, "2026-06-04 07:00:00", kAus),
        Event(9, "2026-06-04 14:00:00", 1, 2 * kHour), Event(9, "2026-06-04 16:00:00", kAus),
        Event(9, "2026-06-06 08:00:00", 1, 9 * kHour), Event(9, "2026-06-06 17:00:00", kAus),
        Event(9, "2026-06-07 10:00:00", 1, 3 * kHour), Event(9, "2026-06-07 13:00:00", kAus),
    };
}

// The record of OvertimeWeek() as its tab-separated lines read, below its header.
inline QStringList OvertimeWeekLines()
{
    return {
        QStringLiteral("9\t01.06.2026\tMo\t9:30\t1:30\t\t"),
        QStringLiteral("9\t03.06.2026\tMi\t9:00\t1:00\t\t"),
        QStringLiteral("9\t04.06.2026\tDo\t2:00\t\t2:00\tFronleichnam"),
        QStringLiteral("9\t06.06.2026\tSa\t9:00\t1:00\t\t"),
        QStringLiteral("9\t07.06.2026\tSo\t3:00\t\t3:00\t"),
        QStringLiteral("9\tSumme\t\t32:30\t3:30\t5:00\t"),
        QStringLiteral("11\t01.06.2026\tMo\t10:15\t2:15\t\t"),
        QStringLiteral("11\tSumme\t\t10:15\t2:15\t0:00\t"),
        QStringLiteral("\tSumme alle\t\t42:45\t5:45\t5:00\t"),
    };
}

} // namespace worktimetest
