#pragma once
// One row of the archive: an event of a readout in event recording, or one key's total on one
// day in daily statistics. Times are local, as the listing and the export show them.
#include "archive/StoredStart.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <ctime>
#include <vector>

namespace records {
class DataImage;
}

namespace archive {

struct ArchiveRecord {
    std::int32_t ident = 0;
    bool day = false;          // a day total (daily statistics), else an event
    int code = 0;              // key 1..20; for an event also a state code (0x33 "U" ...)
    StoredStart start;         // stored as event: "yyyy-MM-dd HH:mm:ss"; day: "yyyy-MM-dd"
    int seq = 0;               // 0, or n for the n-th further row of the readout with the same ident, kind, start and code
    QString name;              // the key's name; empty for a state
    std::uint32_t duration = 0; // seconds: the event's duration, the day's total
    QString readout;           // the ".hld" file it was first archived from, relative to the archive folder
    bool open = false;         // a key event still running at the read: its duration is not known
                               // yet (0) until a later readout of the terminal ends it

    bool operator==(const ArchiveRecord&) const = default;

    // The day of `start` as "dd.mm.yyyy".
    QByteArray dayText() const;
    // The row as a line of the ASCII export (key names in Windows-1252). An open row is never
    // exported: it has no duration yet.
    QByteArray exportLine() const;
    // The same for a listing: an open row shows "offen" where the duration would be, and the
    // name is in UTF-8 as every text hlctl prints (the export keeps Windows-1252).
    QByteArray listLine() const;
    // The same lines appended to *out, byte for byte: a listing writes millions of them into
    // one buffer, none made apart.
    void appendExportLine(QByteArray* out) const;
    void appendListLine(QByteArray* out) const;
};

// The text a listing shows for the duration of an open row.
inline constexpr char kOpenText[] = "offen";

// Appends a duration as the export's lines show it: minutes in at least 4 places, a comma,
// hundredths of a minute (DataImage::FormatDuration).
void AppendDuration(std::uint64_t seconds, QByteArray* out);

// The rows of a readout: one per event (event recording) or per day and key (daily
// statistics), in listing order. `now` dates a date-corrected readout without a read time.
// A key event that is the last event of the log was still running at the read: it is open.
std::vector<ArchiveRecord> ReadoutRecords(const records::DataImage& image, const QString& readout, std::time_t now);

} // namespace archive
