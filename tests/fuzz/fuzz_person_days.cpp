// A person's days from archive rows (PersonDays) and the checks of them: rows from bytes,
// in the archive's order (by start), each 7 bytes: the day after 20.03.2026 (so that the
// clock changes of 29.03. and 25.10. lie inside), the second of the day halved (16 bit), the code
// (a key, a state or anything), the duration in minutes (16 bit), and whether it is open.
// Whatever the rows, every day kept lies in the period, its key time adds up to its total,
// the days hold every key event's time once, the bounds change no day inside them, an
// open-ended day has no end, and every flagged day says why.
#include "worktime/PersonDays.h"
#include "worktime/WorktimeChecks.h"

#include <QDateTime>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const QDate base(2026, 3, 20);
    const QDate from = base.addDays(data[0] % 64);
    const QDate to = from.addDays(data[1] % 64);
    data += 2;
    size -= 2;
    std::vector<archive::ArchiveRecord> rows;
    for (; size >= 7 && rows.size() < 128; data += 7, size -= 7) {
        const QDate day = base.addDays(data[0] % 250);
        const int second = 2 * (data[1] | data[2] << 8) % 86400;
        static const int codes[] = {0x33, 0x34, 0x35, 0x37, 0, 21, 0xC8};
        const int code = data[3] < 200 ? 1 + data[3] % 20 : codes[data[3] % 7];
        const std::uint32_t minutes = data[4] | data[5] << 8;
        const QDateTime start(day, QTime(0, 0).addSecs(second));
        if (!start.isValid())
            continue;
        archive::ArchiveRecord r;
        r.ident = 1;
        r.code = code;
        r.start = start.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        r.duration = code >= 1 && code <= 20 ? minutes * 60 : 0;
        r.open = (data[6] & 1) != 0 && code >= 1 && code <= 20;
        if (r.open)
            r.duration = 0;
        r.name = QStringLiteral("F");
        rows.push_back(r);
    }
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.start < b.start; });

    worktime::PersonDays days(from, to);
    for (const archive::ArchiveRecord& r : rows)
        days.add(r);
    days.finish();
    for (const auto& [date, work] : days.days()) {
        if (date < from || date > to)
            std::abort();
        std::int64_t sum = 0;
        for (const auto& [key, seconds] : work.keySeconds) {
            if (key < 1 || key > 20 || seconds < 0)
                std::abort();
            sum += seconds;
        }
        if (sum != work.workedSeconds)
            std::abort();
        if (work.openEnd && work.lastEnd)
            std::abort();
        if (work.carriedOver && work.firstStart != QTime(0, 0))
            std::abort();
        if (work.events && !work.firstStart)
            std::abort();
    }
    // The days kept are the days of all rows inside the period: a work period belongs to the
    // day it began whatever the bounds. All of them hold every key event's time once.
    worktime::PersonDays all({}, {});
    for (const archive::ArchiveRecord& r : rows)
        all.add(r);
    all.finish();
    std::int64_t total = 0, expectedTotal = 0;
    for (const auto& [date, work] : all.days()) {
        total += work.workedSeconds;
        const auto kept = days.days().find(date);
        const std::int64_t inside = kept != days.days().end() ? kept->second.workedSeconds : 0;
        if (date >= from && date <= to && inside != work.workedSeconds)
            std::abort();
    }
    for (const archive::ArchiveRecord& r : rows)
        if (r.code >= 1 && r.code <= 20 && !r.start.skipped)
            expectedTotal += r.duration;
    if (total != expectedTotal)
        std::abort();
    for (const auto& [date, work] : days.days()) {
        // Work begins within its own local day and ends at most a work period later.
        const std::int64_t begin = QDateTime(date, QTime(0, 0)).toSecsSinceEpoch();
        const std::int64_t end = QDateTime(date.addDays(1), QTime(0, 0)).toSecsSinceEpoch();
        if ((work.workStart && (*work.workStart < begin || *work.workStart >= end)) ||
            (work.workEnd && (*work.workEnd < begin || *work.workEnd > end + archive::WorkPeriods::kLongest)))
            std::abort();
    }
    std::vector<worktime::FlaggedDay> flagged;
    worktime::WorktimeChecks::OfDays(1, days.days(), &flagged);
    for (const worktime::FlaggedDay& f : flagged)
        if (f.reason.isEmpty() || !days.days().count(f.date))
            std::abort();
    return 0;
}
