/*
 * Turns the readout image's bytes into times, durations, day dates and text, and rebuilds the
 * event table from the terminal's log. DecodeEvents walks the log entries in order. Date entries
 * set a base in half-day steps, and every key, key-change or state entry adds its value to that
 * base. A key entry opens an event whose duration is written when the next key or state entry
 * arrives. A key-change entry recodes the event that is running. Day dates come from the day
 * records, or with the date correction are counted back from the read time.
 */
#include "records/DataImage.h"

#include "protocol/Protocol.h"
#include "terminal/Cp1252.h"

#include <algorithm>
#include <vector>

namespace records {

namespace {

using hl::TerminalTime;

// The packed time keeps the half-day count above bit 16 and the seconds within it below.
constexpr std::uint32_t kHalfDay = 65536;
// 65536 - 43200: what a step of one half-day in the packed form is worth beyond its seconds.
constexpr std::uint32_t kHalfDayGap = 22336;
constexpr int kNoValue = -1;

bool isKey(int type) { return type >= 1 && type <= 20; }
// A key change of type t recodes the running event as key t - 20.
bool isKeyChange(int type) { return type >= 21 && type <= 41; }
bool isState(int type)
{
    return type == DataImage::kStateU || type == DataImage::kStateAutoU || type == DataImage::kStateAus ||
           type == DataImage::kStateEin;
}

// strftime returns 0 when the text does not fit in 64 bytes, which yields an empty string.
QString formatLocal(std::time_t t, const char* format)
{
    std::tm fields{};
    localtime_r(&t, &fields);
    char text[64];
    const std::size_t n = std::strftime(text, sizeof text, format, &fields);
    return QString::fromLatin1(text, static_cast<qsizetype>(n));
}

} // namespace

QString DataImage::GetFTastName(int key) const { return terminal::FromCp1252(keyNameBytes(key)); }

std::int64_t DataImage::readTime() const
{
    std::uint64_t v = 0;
    // Little-endian: the loop starts at the highest byte and shifts each lower one in.
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | bytes_[static_cast<std::size_t>(kReadTime + i)];
    return static_cast<std::int64_t>(v);
}

void DataImage::setReadTime(std::int64_t seconds)
{
    auto v = static_cast<std::uint64_t>(seconds);
    for (int i = 0; i < 8; ++i, v >>= 8)
        bytes_[static_cast<std::size_t>(kReadTime + i)] = static_cast<std::uint8_t>(v);
}

int DataImage::eventCount() const { return std::min(storedEventCount(), kMaxEvents); }

std::uint32_t DataImage::eventDuration(int k) const
{
    // The +5 skips the code byte and the four start bytes.
    const int at = kEventTable + kEventSize * k + 5;
    return bytes_[static_cast<std::size_t>(at)] | std::uint32_t{bytes_[static_cast<std::size_t>(at + 1)]} << 8 |
           std::uint32_t{bytes_[static_cast<std::size_t>(at + 2)]} << 16;
}

QString DataImage::FormatEventTime(int k, char separator) const
{
    const char* format = separator == '\t' ? "%d.%m.%Y\t%H:%M:%S" : "%d.%m.%Y %H:%M:%S";
    return formatLocal(hl::TerminalTimeToTime(eventStart(k)), format);
}

void DataImage::DecodeEvents()
{
    // The entries read: those starting below the end pointer and below kLogEnd.
    const int end = std::min(config().endPointer() - hl::kMemoryStart, kLogEnd);
    // The division rounds up, so an entry that starts below end counts even if it runs past it.
    const int entries = end <= kRecords ? 0 : (end - kRecords + kEntrySize - 1) / kEntrySize;
    auto type = [this](int i) { return int{bytes_[static_cast<std::size_t>(kRecords + kEntrySize * i)]}; };
    auto value = [this](int i) { return get16(kRecords + kEntrySize * i + 1); };
    const bool corrections = versionCorrections();

    // Firmware 1.4 stamps the entries before the first date entry without their half-day
    // turns: count, backwards from there, the turns each of them still lies before.
    std::vector<std::uint32_t> carry(static_cast<std::size_t>(entries), 0);
    // Walking backwards, each drop in value from one entry to the next (a larger value before a
    // smaller one) adds one turn. carry[i] is then the number of turns between entry i and the
    // next date entry. Example: values 40000, 10000, then a date entry give carry 1 and 0, so the
    // first is stamped one half-day earlier.
    if (corrections) {
        int next = 0xFFFF;
        std::uint32_t c = 0;
        int firstDate = entries;
        for (int i = entries - 1; i >= 0; --i) {
            const int t = type(i);
            if (t >= 1 && t <= 40 && value(i) > next)
                ++c;
            carry[static_cast<std::size_t>(i)] = c;
            if (t == kDateEntry) {
                c = 0;
                next = 0xFFFF;
                firstDate = i;
            } else {
                next = value(i);
            }
        }
        // Only the entries before the first date entry keep a carry.
        std::fill(carry.begin() + firstDate, carry.end(), 0u);
    }

    TerminalTime base = 0;
    {
        int i = 0;
        while (i < entries && type(i) != kDateEntry)
            ++i;
        // With a date entry, the base is the half-day before it; without one, it is the read
        // clock's half-day.
        base = i < entries ? static_cast<TerminalTime>(value(i) - 1) * kHalfDay
                           : (readClock() >> 16) * kHalfDay;
    }
    TerminalTime shift = 0;
    TerminalTime lastDate = 0;
    std::uint32_t turns = 0;
    bool dateSeen = false;
    bool running = false;
    // The value of the last key, key-change or state entry since the last date entry;
    // a smaller one while an event runs means the clock passed noon or midnight.
    int previous = kNoValue;
    TerminalTime runningStart = 0;
    int n = 0;

    auto eventAt = [](int k) { return kEventTable + kEventSize * k; };
    // The packed difference overcounts by kHalfDayGap for each half-day crossed. Example: a start
    // at second 43000 of half-day 10 and an end at second 100 of half-day 11 differ by 22636; one
    // turn gives 22636 - 22336 = 300 seconds.
    auto endRunning = [&](TerminalTime t) {
        const std::uint32_t h = ((t >> 16) - (runningStart >> 16)) & 0xFFFF;
        const std::uint32_t duration = t - runningStart - kHalfDayGap * h;
        const int at = eventAt(n - 1) + 5;
        bytes_[static_cast<std::size_t>(at)] = static_cast<std::uint8_t>(duration);
        bytes_[static_cast<std::size_t>(at + 1)] = static_cast<std::uint8_t>(duration >> 8);
        bytes_[static_cast<std::size_t>(at + 2)] = static_cast<std::uint8_t>(duration >> 16);
    };
    // States get a zero duration at once; a key's duration is left to endRunning when the next key
    // or state entry arrives.
    auto append = [&](int code, TerminalTime start, bool zeroDuration) {
        const int at = eventAt(n);
        bytes_[static_cast<std::size_t>(at)] = static_cast<std::uint8_t>(code);
        const auto s = hl::TerminalTimeBytes(start);
        std::copy(s.begin(), s.end(), bytes_.begin() + at + 1);
        if (zeroDuration)
            std::fill(bytes_.begin() + at + 5, bytes_.begin() + at + 8, std::uint8_t{0});
        ++n;
    };

    for (int i = 0; i < entries; ++i) {
        const int t = type(i);
        const int v = value(i);
        if (t == kDateEntry) {
            turns = 0;
            previous = kNoValue;
            dateSeen = true;
            // The first time a date entry's half-day is below the previous one, every later stamp
            // is raised by that previous date.
            if (shift == 0 && v < static_cast<int>(lastDate >> 16))
                shift = lastDate;
            lastDate = static_cast<TerminalTime>(v) * kHalfDay;
            base = lastDate;
            continue;
        }
        const bool timed = isKey(t) || isKeyChange(t) || isState(t);
        if (!timed)
            continue;
        // Turns are counted only while a key event runs after a date entry; previous resets at
        // each date entry.
        if (running && dateSeen && previous != kNoValue && v < previous)
            ++turns;
        previous = v;

        TerminalTime stamp = base + shift + static_cast<TerminalTime>(v);
        if (corrections)
            stamp = stamp - carry[static_cast<std::size_t>(i)] * kHalfDay + turns * kHalfDay;

        if (isState(t)) {
            if (running)
                endRunning(stamp);
            append(t, stamp, true);
            running = false;
        } else if (isKey(t)) {
            if (running)
                endRunning(stamp);
            append(t, stamp, false);
            runningStart = stamp;
            running = true;
        } else if (running) {
            // A key change with nothing running is dropped.
            bytes_[static_cast<std::size_t>(eventAt(n - 1))] = static_cast<std::uint8_t>(t - 20);
        }
    }
    // Stored as 16 bits little-endian, the form storedEventCount() reads.
    bytes_[kEventCount] = static_cast<std::uint8_t>(n);
    bytes_[kEventCount + 1] = static_cast<std::uint8_t>(n >> 8);
}

int DataImage::GetDayCount() const
{
    if (!clockRead())
        return 0;
    // One day record past the end pointer's offset counts too; the result is clamped to
    // 0..kMaxDays.
    const int count = (config().endPointer() - hl::kRecordStart) / kDayRecordSize + 1;
    return count < 1 ? 0 : std::min(count, kMaxDays);
}

QString DataImage::FormatDayDate(int k, std::time_t now) const
{
    if (eventRecording() || GetDayCount() == 0)
        return QStringLiteral("00.00.00");
    return formatLocal(dayTime(k, now), "%d.%m.%Y");
}

std::time_t DataImage::dayTime(int k, std::time_t now) const
{
    const int n = GetDayCount();
    if (eventRecording() || n == 0)
        return 0;
    std::time_t t = 0;
    if (dateCorrection()) {
        const std::int64_t read = readTime();
        const std::time_t last = read != 0 ? static_cast<std::time_t>(read) : now;
        // Day n-1 falls on the read time, and day k falls n-1-k whole days before it; e.g. with n
        // = 3, day 0 is two days back.
        t = last - static_cast<std::time_t>(n - 1) * 86400 + static_cast<std::time_t>(k) * 86400;
    } else if (n == 1) {
        t = hl::TerminalTimeToTime(readClock());
    } else {
        // Day 0's own value is never used: it is the day before day 1.
        const int record1 = get16(kRecords + kDayRecordSize);
        // Day 0 is taken as day 1's half-day value less two half-days, kept within 16 bits; a
        // result of 0 becomes 1.
        int day = k >= 1 ? get16(kRecords + kDayRecordSize * k) : ((record1 - 2) & 0xFFFF);
        if (day == 0)
            day = 1;
        t = hl::TerminalTimeToTime(static_cast<TerminalTime>(day) * kHalfDay);
    }
    return t;
}

std::uint32_t DataImage::dayTotal(int k, int key) const
{
    using namespace terminal::records;
    const auto b = static_cast<std::size_t>(kStart + kDayRecordSize * k + kDayTotals + kDayTotalSize * key);
    std::uint32_t high = bytes_[b + 2];
    // For day record 4, key 0, a high byte above 1 is read as 0.
    if (k == 4 && key == 0 && high > 1)
        high = 0;
    return bytes_[b] | std::uint32_t{bytes_[b + 1]} << 8 | high << 16;
}

bool DataImage::IsTerminalDatePlausible() const
{
    const std::time_t t = hl::TerminalTimeToTime(readClock());
    std::tm fields{};
    localtime_r(&t, &fields);
    // tm_year counts years from 1900.
    return fields.tm_year + 1900 >= 1972;
}

QString DataImage::FormatDuration(std::uint64_t seconds)
{
    char text[40];
    // Minutes, then hundredths of a minute rounded to nearest: 125 seconds give "   2,08", because
    // (5 * 100 + 30) / 60 = 8. At most 99 hundredths, since 59 seconds give 5930 / 60 = 98.
    const int n = std::snprintf(text, sizeof text, "%4llu,%02llu", static_cast<unsigned long long>(seconds / 60),
                                static_cast<unsigned long long>(((seconds % 60) * 100 + 30) / 60));
    return QString::fromLatin1(text, n);
}

const QString& FKeyLabels(int key)
{
    // Built once, on the first call; out-of-range keys are clamped to F01 or F20.
    static const std::array<QString, 20> labels = [] {
        std::array<QString, 20> l;
        for (int j = 0; j < 20; ++j)
            l[static_cast<std::size_t>(j)] = QStringLiteral("F%1").arg(j + 1, 2, 10, QLatin1Char('0')) +
                                             (j < 19 ? QStringLiteral(" ") : QString());
        return l;
    }();
    return labels[static_cast<std::size_t>(std::clamp(key, 0, 19))];
}

QString StateWord(int code)
{
    switch (code) {
    case DataImage::kStateU: return QStringLiteral("U");
    case DataImage::kStateAutoU: return QStringLiteral("Auto-U");
    case DataImage::kStateAus: return QStringLiteral("Aus");
    case DataImage::kStateEin: return QStringLiteral("Ein");
    default: return QStringLiteral("Unbek.");
    }
}

} // namespace records
