#pragma once
// The start of an archive row, decoded once where the row leaves the database (or where a
// row is made in code): the local calendar day, for an event the second of that day by the
// clock, and the moment it names. The database keeps it as text, "yyyy-MM-dd HH:mm:ss" for an
// event and "yyyy-MM-dd" for a day total; that text follows from the day and the clock second
// byte for byte, so nothing after the reader parses it again.
#include "records/LocalDayCutter.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <cstdint>
#include <string_view>

namespace archive {

struct StoredStart {
    QDate day;               // local calendar day; null: no start
    int clockSecond = -1;    // an event's second of its day by the clock, 0..86399; a day total: -1
    std::int64_t moment = 0; // seconds since the epoch: the event's start, a day total's local midnight
    bool skipped = false;    // an event's clock time lies in the hour a clock change skips: no
                             // moment shows it (`moment` is then an hour later, LocalDayCutter::momentOf)

    StoredStart() = default;
    // A start written as the archive stores it (the rows a test or a benchmark makes in code);
    // anything else leaves the start null. Implicit, so that a row can be written down as the
    // archive would list it.
    StoredStart(const QString& text);
    StoredStart(const char* text);

    // The start of an event at `clockSecond` of local `day`, or of a day total (`clockSecond`
    // -1), its moment as `days` reads a stored clock time.
    static StoredStart Of(QDate day, int clockSecond, records::LocalDayCutter* days);
    // False, with *start unchanged, for a `text` (ASCII bytes) that is not a real day of the
    // calendar in the form of a day total (`dayTotal`) or of an event with a time of the day.
    // A time that a clock change skips is still a stored time.
    static bool Parse(std::string_view text, bool dayTotal, records::LocalDayCutter* days, StoredStart* start);

    bool event() const { return clockSecond >= 0; }
    // The text the database holds.
    QString text() const;
    // "dd.mm.yyyy" and "HH:mm:ss" as the listing and the export print them.
    void appendDay(QByteArray* out) const;
    void appendClock(QByteArray* out) const;
    // The same written at `at` (kDayLength and kClockLength bytes); returns their end. A line
    // of a listing is put together from them before it is appended at once.
    static constexpr int kDayLength = 10, kClockLength = 8;
    char* writeDay(char* at) const;
    char* writeClock(char* at) const;

    bool operator==(const StoredStart&) const = default;
    // In the order of the stored texts: by day, a day total before the events of its day.
    bool operator<(const StoredStart& other) const
    {
        return day != other.day ? day < other.day : clockSecond < other.clockSecond;
    }
};

} // namespace archive
