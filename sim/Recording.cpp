/*
 * Generates a repeatable set of plausible working days and writes it into the terminal's record
 * memory. DayPlan draws one day's stamps (second since midnight and entry type) from a shared
 * mt19937. RecordDays collects the working days from today backwards. For day records it sums each
 * day into per-key totals with totalsOfDay; for the event log it turns each day into entries with
 * half-day date entries with logOfDay. Every draw comes from the one generator in a fixed order,
 * so the same options and time zone give the same memory.
 */
#include "sim/Recording.h"

#include "protocol/Protocol.h"
#include "protocol/TerminalTime.h"
#include "terminal/RecordLayout.h"

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

namespace hlsim {

namespace {

using namespace terminal::records;
// Seconds from midnight to noon. A log value counts seconds from the start of its half-day, so
// 13:05:00 (47100) is stored as 3900 after the afternoon's date entry.
constexpr int kHalfDaySeconds = 43200;
constexpr std::uint8_t kBreak = kStateU, kAutoBreak = kStateAutoU, kOff = kStateAus, kOn = kStateEin;
// The planner draws keys only from 1 to kKeys, and only that many of the 20 name slots get names.
constexpr int kKeys = 6;
// Windows-1252, as the terminal stores them.
const std::array<const char*, kKeys> kNames = {"Montage", "B\xFCro", "Fahrt", "Wartung", "Schulung", "Lager"};

// A finished log entry: one type byte and a 16-bit value, which RecordDays writes as three bytes.
struct Entry {
    std::uint8_t type;
    std::uint16_t value;
};

// One recorded event of a day: seconds since midnight, entry type.
struct Stamp {
    int second;
    std::uint8_t type;
};

class DayPlan {
public:
    // Holds a reference to the caller's generator, so the planner and RecordDays draw from one
    // stream; the generator must outlive the planner.
    explicit DayPlan(std::mt19937& random) : random_(random) {}

    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    // between(1, 100) draws 1 to 100, so chance(15) succeeds on 1 to 15.
    bool chance(int percent) { return between(1, 100) <= percent; }

    // A working day: on in the morning, activities with key changes and a lunch break (or
    // one activity across noon), off in the evening.
    std::vector<Stamp> plan(bool acrossNoon)
    {
        std::vector<Stamp> day;
        // Switch-on falls between 06:30 and 08:00, and the first activity starts 1 to 10 minutes
        // later.
        int t = between(6 * 3600 + 30 * 60, 8 * 3600);
        day.push_back({t, kOn});
        const int lunch = between(11 * 3600 + 40 * 60, 12 * 3600 + 20 * 60);
        const int end = between(15 * 3600 + 30 * 60, 17 * 3600 + 30 * 60);
        bool lunchTaken = false;
        int key = between(1, kKeys);
        t += between(60, 600);
        while (t < end) {
            day.push_back({t, static_cast<std::uint8_t>(key)});
            // A correction moves to the next key round-robin (3 becomes 4, 6 becomes 1) and is
            // logged as 20 plus that key, which totalsOfDay treats as a change of key, not of
            // activity.
            if (chance(15)) {
                // Pressed the wrong key: corrected a few minutes later.
                const int other = 1 + (key % kKeys);
                day.push_back({t + between(30, 300), static_cast<std::uint8_t>(20 + other)});
                key = other;
            }
            // Activities last 20 to 150 minutes. With acrossNoon, one that would end between 10:30
            // and 12:00 is stretched to end 10 to 60 minutes after noon, so it is still running at
            // 12:00.
            int length = between(20 * 60, 150 * 60);
            // The late-morning activity runs on into the afternoon.
            if (acrossNoon && !lunchTaken && t + length > 10 * 3600 + 30 * 60 && t + length <= 12 * 3600)
                length = 12 * 3600 - t + between(10 * 60, 60 * 60);
            t += length;
            // The first activity that ends at or after the drawn lunch time is followed by the
            // break: 30 to 45 minutes normally, 20 to 30 after a stretched activity. Otherwise
            // there is a 5% chance of an automatic break of 5 to 20 minutes.
            if (!lunchTaken && t >= lunch) {
                lunchTaken = true;
                if (!acrossNoon) {
                    t = std::max(t, lunch);
                    day.push_back({t, kBreak});
                    t += between(30 * 60, 45 * 60);
                } else {
                    day.push_back({t, kBreak});
                    t += between(20 * 60, 30 * 60);
                }
            } else if (chance(5)) {
                day.push_back({t, kAutoBreak});
                t += between(5 * 60, 20 * 60);
            }
            // Each new activity draws its key afresh, so the same key may come twice in a row.
            key = between(1, kKeys);
        }
        // Switch-off comes at the drawn end, or later when the last activity or break ran past it.
        day.push_back({std::max(t, end), kOff});
        // Keeps the stamps in time order; the stable sort keeps the push order among equal
        // seconds.
        std::stable_sort(day.begin(), day.end(), [](const Stamp& a, const Stamp& b) { return a.second < b.second; });
        return day;
    }

private:
    std::mt19937& random_;
};

// tm_wday counts Sunday as 0, so 1 to 5 are Monday to Friday.
bool isWorkingDay(const std::tm& day) { return day.tm_wday >= 1 && day.tm_wday <= 5; }

// The log entries of one day: a date entry before the first entry of each half-day, except
// at a noon that an event runs across when `noonWithoutDate`.
std::vector<Entry> logOfDay(const std::vector<Stamp>& day, std::uint16_t morning, bool noonWithoutDate)
{
    std::vector<Entry> log;
    // Starting at -1 makes the first stamp always get a date entry.
    int half = -1;
    bool running = false;
    for (const Stamp& s : day) {
        const int h = s.second >= kHalfDaySeconds ? 1 : 0;
        if (h != half) {
            // A date entry is skipped only when the day crosses from morning to afternoon while a
            // key activity (type 1 to 20) runs; corrections (21 to 40) leave `running` as it is.
            if (!(half == 0 && running && noonWithoutDate))
                log.push_back({kDateEntry, static_cast<std::uint16_t>(morning + h)});
            half = h;
        }
        // The value is the offset within the half-day, and the afternoon's date is morning + 1.
        log.push_back({s.type, static_cast<std::uint16_t>(s.second - h * kHalfDaySeconds)});
        if (s.type >= 1 && s.type <= 20)
            running = true;
        else if (s.type == kBreak || s.type == kAutoBreak || s.type == kOff || s.type == kOn)
            running = false;
    }
    return log;
}

// Seconds per key (1..20) of a day's key events.
std::array<std::uint32_t, 20> totalsOfDay(const std::vector<Stamp>& day)
{
    std::array<std::uint32_t, 20> totals{};
    int key = 0;
    int since = 0;
    for (const Stamp& s : day) {
        // A key's span ends at the next key, break, automatic break or switch-off. A correction
        // does not end it; because `since` stays, the whole span moves to the corrected key. Key 3
        // at 08:00, correction 24 at 08:03 and key 5 at 09:00 give 3600 seconds to key 4 and none
        // to key 3.
        if (key > 0 && (s.type <= 20 || s.type == kBreak || s.type == kAutoBreak || s.type == kOff))
            totals[static_cast<std::size_t>(key - 1)] += static_cast<std::uint32_t>(s.second - since);
        if (s.type >= 1 && s.type <= 20) {
            key = s.type;
            since = s.second;
        } else if (s.type > 20 && s.type <= 40) {
            // A correction while no key is running is ignored.
            if (key > 0)
                key = s.type - 20;
        } else {
            // Any other type ends the key, so the time after it is not counted.
            key = 0;
        }
    }
    return totals;
}

// Stores `value` low byte first: 0x1234 becomes 0x34, 0x12.
void put16(Memory& memory, int offset, int value)
{
    memory[static_cast<std::size_t>(offset)] = static_cast<std::uint8_t>(value);
    memory[static_cast<std::size_t>(offset + 1)] = static_cast<std::uint8_t>(value >> 8);
}

} // namespace

void RecordDays(Memory& memory, const RecordingOptions& options)
{
    // The planner shares this generator, so the order of draws below fixes the result for a given
    // seed.
    std::mt19937 random(options.seed);
    DayPlan planner(random);

    // The working days, newest first, from today back.
    std::tm today{};
    localtime_r(&options.now, &today);
    // Stamps of today at or after this second are dropped.
    const int nowSecond = today.tm_hour * 3600 + today.tm_min * 60 + today.tm_sec;
    struct Day {
        std::uint16_t morning;
        std::vector<Stamp> stamps;
        bool noonWithoutDate;
    };
    std::vector<Day> days;
    // A negative day count acts as 0. At most 3 * wanted + 7 calendar days are searched, which
    // leaves room for the weekends; with wanted 0 nothing is searched.
    const int wanted = std::max(options.days, 0);
    for (int back = 0; static_cast<int>(days.size()) < wanted && back < 3 * wanted + 7; ++back) {
        std::tm date = today;
        date.tm_mday -= back;
        date.tm_hour = 12;
        // Each candidate is taken at noon with DST left to mktime. A tm_mday below 1 rolls back
        // into the previous month, and a DST change near midnight cannot shift the date.
        date.tm_isdst = -1;
        const std::time_t noon = std::mktime(&date);
        std::tm fields{};
        localtime_r(&noon, &fields);
        if (!isWorkingDay(fields))
            continue;
        // chance(25) is drawn only when noonWithoutDate is set, so turning that option off also
        // changes every later draw for the same seed.
        const bool acrossNoon = options.noonWithoutDate && planner.chance(25);
        std::vector<Stamp> stamps = planner.plan(acrossNoon);
        if (back == 0) {
            // Today: only what has happened by now; an event may still be running.
            stamps.erase(std::remove_if(stamps.begin(), stamps.end(), [&](const Stamp& s) { return s.second >= nowSecond; }),
                         stamps.end());
        }
        const std::time_t midnight = hl::LocalTime(fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday, 0, 0, 0);
        // The upper 16 bits of midnight's terminal time serve as the day's morning date value.
        days.push_back({static_cast<std::uint16_t>(hl::TimeToTerminalTime(midnight) >> 16), std::move(stamps), acrossNoon});
    }
    // From here on the days run oldest first, the order in which the records are written.
    std::reverse(days.begin(), days.end());

    // Configuration: storage method, keys and names, an ident number.
    if (options.storage == Storage::Events)
        memory[kFlags] = static_cast<std::uint8_t>(memory[kFlags] | kEventRecordingFlag);
    else
        memory[kFlags] = static_cast<std::uint8_t>(memory[kFlags] & ~kEventRecordingFlag);
    memory[19] = kKeys + 2;
    // The 20 name slots start at byte 35 and take 15 bytes each. All of them are cleared, and the
    // first kKeys get names, padded with zeros.
    for (int j = 0; j < 20; ++j) {
        auto* slot = memory.data() + 35 + 15 * j;
        std::fill(slot, slot + 15, std::uint8_t{0});
        if (j < kKeys) {
            const std::string name = kNames[static_cast<std::size_t>(j)];
            std::copy(name.begin(), name.end(), slot);
        }
    }
    // An ident number is made only when bytes 13 to 16 are all zero. It lies from 10000000 to
    // 99999999 and is stored high byte first; seed 1 gives 10000001.
    if (memory[13] == 0 && memory[14] == 0 && memory[15] == 0 && memory[16] == 0) {
        const std::uint32_t ident = 10000000u + options.seed % 90000000u;
        for (int b = 0; b < 4; ++b)
            memory[static_cast<std::size_t>(13 + b)] = static_cast<std::uint8_t>(ident >> (24 - 8 * b));
    }
    // Clears the record area, so no earlier content stays past the new end.
    std::fill(memory.begin() + kStart, memory.end(), std::uint8_t{0});

    if (options.storage == Storage::Days) {
        // One record per day; the last one is the day being recorded.
        const std::size_t first = days.size() > static_cast<std::size_t>(kMaxDays) ? days.size() - kMaxDays : 0;
        int offset = kStart;
        for (std::size_t d = first; d < days.size(); ++d, offset += kDayRecordSize) {
            put16(memory, offset, days[d].morning);
            const auto totals = totalsOfDay(days[d].stamps);
            // Each key's total takes 3 bytes, low byte first. A day has fewer than 86400 seconds,
            // which fits.
            for (int j = 0; j < 20; ++j)
                for (int b = 0; b < 3; ++b)
                    memory[static_cast<std::size_t>(offset + kDayTotals + kDayTotalSize * j + b)] =
                        static_cast<std::uint8_t>(totals[static_cast<std::size_t>(j)] >> (8 * b));
        }
        // The end pointer addresses the start of the last record, or kStart when there is none.
        // With two days it is kMemoryStart + kStart + kDayRecordSize.
        put16(memory, hl::kEndPointerOffset, hl::kMemoryStart + std::max(offset - kDayRecordSize, kStart));
        return;
    }

    // Whole days from the newest back while they fit, then the tail of the next older day.
    std::vector<std::vector<Entry>> logs;
    for (const Day& day : days)
        logs.push_back(logOfDay(day.stamps, day.morning, day.noonWithoutDate));
    // `first` counts down over whole days, newest first, while their entries still fit in
    // kMaxEntries.
    std::size_t first = logs.size();
    int used = 0;
    while (first > 0 && used + static_cast<int>(logs[first - 1].size()) <= kMaxEntries)
        used += static_cast<int>(logs[--first].size());
    std::vector<Entry> log;
    // The room left is filled with the last entries of the next older day, which may then lack its
    // date entry. If 2600 entries are used, the last 15 of that day are added.
    if (first > 0) {
        const std::vector<Entry>& older = logs[first - 1];
        const std::size_t room = static_cast<std::size_t>(kMaxEntries - used);
        log.insert(log.end(), older.end() - static_cast<std::ptrdiff_t>(std::min(room, older.size())), older.end());
    }
    for (std::size_t d = first; d < logs.size(); ++d)
        log.insert(log.end(), logs[d].begin(), logs[d].end());

    int offset = kStart;
    for (const Entry& e : log) {
        memory[static_cast<std::size_t>(offset)] = e.type;
        put16(memory, offset + 1, e.value);
        offset += kEntrySize;
    }
    // The end pointer addresses the byte after the last entry.
    put16(memory, hl::kEndPointerOffset, hl::kMemoryStart + offset);
}

} // namespace hlsim
