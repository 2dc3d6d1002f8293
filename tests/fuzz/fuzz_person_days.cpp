// A person's days from archive rows (PersonDays) and the checks of them: rows from bytes,
// in the archive's order (by start), each 7 bytes: the day after 20.03.2026 (so that the
// clock changes of 29.03. and 25.10. lie inside), the second of the day halved (16 bit), the code
// (a key, a state or anything), the duration in minutes (16 bit), and whether it is open.
// Whatever the rows, every day kept lies in the period, its key time adds up to its total,
// an open-ended day has no end, and every flagged day says why.
#include "worktime/PersonDays.h"
#include "worktime/WorktimeChecks.h"
#include "records/DayAmount.h"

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
    // The key time of every day is what the readout's sums cut of the same events.
    std::vector<records::WorkEvent> events;
    for (const archive::ArchiveRecord& r : rows) {
        const QDateTime start = QDateTime::fromString(r.start.text(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (r.code >= 1 && r.code <= 20 && start.isValid())
            events.push_back({r.code, static_cast<std::time_t>(start.toSecsSinceEpoch()), r.duration});
    }
    std::map<QDate, std::int64_t> cut;
    for (const records::DayAmount& amount : records::DayAmountsOf(events))
        if (amount.day >= from && amount.day <= to && amount.code >= 1 && amount.code <= 20)
            cut[amount.day] += static_cast<std::int64_t>(amount.seconds);
    for (const auto& [date, work] : days.days()) {
        const auto expected = cut.find(date);
        if (work.workedSeconds != (expected != cut.end() ? expected->second : 0))
            std::abort();
        // Work begins and ends within its own local day.
        const std::int64_t begin = QDateTime(date, QTime(0, 0)).toSecsSinceEpoch();
        const std::int64_t end = QDateTime(date.addDays(1), QTime(0, 0)).toSecsSinceEpoch();
        if ((work.workStart && (*work.workStart < begin || *work.workStart >= end)) ||
            (work.workEnd && (*work.workEnd < begin || *work.workEnd > end)))
            std::abort();
    }
    std::vector<worktime::FlaggedDay> flagged;
    worktime::WorktimeChecks::OfDays(1, days.days(), &flagged);
    for (const worktime::FlaggedDay& f : flagged)
        if (f.reason.isEmpty() || !days.days().count(f.date))
            std::abort();
    return 0;
}
