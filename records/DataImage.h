#pragma once
// The readout program's whole model of one readout: 59492 bytes, also the ".hld" file.
//   0..8191       the terminal's memory 0x6000..0x7FFF (configuration, then records)
//   0x4000        read-out clock (TerminalTime), 0x4004 clock-read flag
//   0x4005        event count (16 bit), 0x4007 date-correction flag
//   0x4008/9      firmware version
//   0x400A        the PC's time at the end of the read, 8 bytes little-endian signed seconds
//                 since 1970, 0 = unknown (files from before it was kept)
//   0x4100        event table, 8 bytes an event: code, start (TerminalTime), 24-bit duration
// Every value is decoded from these bytes when it is asked for. Counts that a file or a
// terminal may hold out of range are clamped to what lies inside the image.
#include "protocol/TerminalTime.h"
#include "terminal/ConfigBlock.h"
#include "terminal/RecordLayout.h"

#include <QString>

#include <array>
#include <cstdint>
#include <ctime>
#include <string>

namespace records {

class DataImage {
public:
    static constexpr int kSize = 59492;
    static constexpr int kMemorySize = terminal::records::kMemorySize;

    // Offsets.
    static constexpr int kRecords = terminal::records::kStart; // terminal address 0x615A
    static constexpr int kReadClock = 0x4000;
    static constexpr int kClockRead = 0x4004;
    static constexpr int kEventCount = 0x4005;
    static constexpr int kDateCorrection = 0x4007;
    static constexpr int kVersionMajor = 0x4008;
    static constexpr int kVersionMinor = 0x4009;
    static constexpr int kReadTime = 0x400A;
    static constexpr int kEventTable = 0x4100;
    static constexpr int kEventSize = 8;

    // The record memory (terminal/RecordLayout.h).
    static constexpr int kEntrySize = terminal::records::kEntrySize;
    static constexpr int kLogEnd = terminal::records::kLogEnd;
    static constexpr int kMaxEntries = terminal::records::kMaxEntries;
    static constexpr int kDayRecordSize = terminal::records::kDayRecordSize;
    static constexpr int kMaxDays = terminal::records::kMaxDays;
    // The most events the table can hold.
    static constexpr int kMaxEvents = (kSize - kEventTable) / kEventSize; // 5356

    // Entry types and state codes.
    static constexpr int kDateEntry = terminal::records::kDateEntry;
    static constexpr int kStateU = terminal::records::kStateU;
    static constexpr int kStateAutoU = terminal::records::kStateAutoU;
    static constexpr int kStateAus = terminal::records::kStateAus;
    static constexpr int kStateEin = terminal::records::kStateEin;

    // All zero: daily statistics, no clock read, no data.
    DataImage() = default;

    std::uint8_t* data() { return bytes_.data(); }
    const std::uint8_t* data() const { return bytes_.data(); }
    std::uint8_t& operator[](int offset) { return bytes_[static_cast<std::size_t>(offset)]; }
    std::uint8_t operator[](int offset) const { return bytes_[static_cast<std::size_t>(offset)]; }
    bool operator==(const DataImage&) const = default;

    terminal::ConfigBlock config() const { return terminal::ConfigBlock(data()); }
    bool eventRecording() const { return config().eventRecording(); }
    std::int32_t GetIdentNumber() const { return config().ident(); }
    // Number of function keys, 0..20.
    int keyCount() const { return config().usedKeyCount(); }
    // The name of key j (0..19) as text, and as the stored Windows-1252 bytes.
    QString GetFTastName(int key) const;
    std::string keyNameBytes(int key) const { return config().keyNameBytes(key); }

    hl::TerminalTime readClock() const { return hl::TerminalTimeFromBytes(data() + kReadClock); }
    bool clockRead() const { return bytes_[kClockRead] != 0; }
    bool dateCorrection() const { return bytes_[kDateCorrection] != 0; }
    void setDateCorrection(bool on) { bytes_[kDateCorrection] = on ? 1 : 0; }
    bool versionCorrections() const { return bytes_[kVersionMajor] == 1 && bytes_[kVersionMinor] == 4; }
    // Seconds since 1970 at the end of the read; 0 = unknown.
    std::int64_t readTime() const;
    void setReadTime(std::int64_t seconds);

    // Event table. eventCount() is the stored count clamped to kMaxEvents; event k must be
    // below it.
    int storedEventCount() const { return bytes_[kEventCount] + 256 * bytes_[kEventCount + 1]; }
    int eventCount() const;
    int eventCode(int k) const { return bytes_[static_cast<std::size_t>(kEventTable + kEventSize * k)]; }
    hl::TerminalTime eventStart(int k) const { return hl::TerminalTimeFromBytes(data() + kEventTable + kEventSize * k + 1); }
    std::uint32_t eventDuration(int k) const;
    // "%d.%m.%Y %H:%M:%S" of the event's start in local time; `separator` between date and time.
    QString FormatEventTime(int k, char separator) const;
    QString FormatEventDuration(int k) const { return FormatDuration(eventDuration(k)); }

    // Rebuilds the event table and count from the log (event recording). Changes nothing
    // else; running it twice gives the same image.
    void DecodeEvents();

    // Day records (daily statistics). 0 before a clock has been read, at most kMaxDays.
    int GetDayCount() const;
    // "%d.%m.%Y" of day k; "00.00.00" in event recording or without days. With the date
    // correction the last day is the day of the read (`now` for images without a read time).
    QString FormatDayDate(int k, std::time_t now) const;
    QString FormatDayDate(int k) const { return FormatDayDate(k, std::time(nullptr)); }
    QString FormatDayTotal(int k, int key) const { return FormatDuration(dayTotal(k, key)); }
    // The moment FormatDayDate shows the date of; 0 where it shows "00.00.00".
    std::time_t dayTime(int k, std::time_t now) const;
    std::uint32_t dayTotal(int k, int key) const;

    // Whether the read-out clock's local year is 1972 or later.
    bool IsTerminalDatePlausible() const;

    // Minutes and hundredths of a minute: "%4d,%02d" of v / 60 and ((v % 60) * 100 + 30) / 60.
    static QString FormatDuration(std::uint64_t seconds);

private:
    int get16(int offset) const { return bytes_[static_cast<std::size_t>(offset)] + 256 * bytes_[static_cast<std::size_t>(offset) + 1]; }

    std::array<std::uint8_t, kSize> bytes_{};
};

// The key labels of the listing and the export: "F01 " .. "F19 " with a blank, "F20" without.
const QString& FKeyLabels(int key);

// The display word of a state code: "U", "Auto-U", "Aus", "Ein"; "Unbek." for any code that
// is neither a state nor a key 1..20.
QString StateWord(int code);

} // namespace records
