#pragma once
// Archive rows and readout notes written by hand for the working-time tests: one person
// (ident 9, Mo-Fr 8:00) with one day of each kind a clerk must look at, and ordinary weeks
// with none.
#include "archive/ArchiveRecord.h"
#include "archive/WorktimeBook.h"

#include <QDateTime>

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

inline archive::ReadoutNote Note(const char* readout, const char* readAt, QDate first, bool full = false)
{
    const QDateTime at = QDateTime::fromString(QString::fromLatin1(readAt), "yyyy-MM-dd HH:mm:ss");
    return {QString::fromLatin1(readout), 9, at, first, at.date(), full ? 2615 : 40, 0, full};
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

// November 2026: Mon 02. without "Aus"; Tue 03. 11 hours; Wed 04. begun 10 hours after
// Tuesday's end; Thu 05. and Fri 06. in no readout (the first ends on Wednesday, the second
// begins on Monday 09.); the second readout's memory was full (flagged on its first day,
// Mon 09.); Tue 10. a key still running at the read.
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

// The same weeks without a day to look at: a break, a day over midnight ended after it, a
// weekend without work, exactly 10 hours, exactly 11 hours of rest; readouts that overlap,
// and one that begins on the workday after the last one's read day (a weekend between).
inline FlagFixture OrdinaryWeeks()
{
    return {{
                Event(9, "2026-11-02 08:00:00", 1, 4 * kHour), Event(9, "2026-11-02 12:00:00", kBreak),
                Event(9, "2026-11-02 12:30:00", 2, 4 * kHour), Event(9, "2026-11-02 16:30:00", kAus),
                Event(9, "2026-11-03 20:00:00", 1, 5 * kHour), Event(9, "2026-11-04 01:00:00", kAus),
                Event(9, "2026-11-05 07:00:00", 1, 10 * kHour), Event(9, "2026-11-05 17:00:00", kAus),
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

} // namespace worktimetest
