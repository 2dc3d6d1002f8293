#pragma once
// What a collection notes about the readout it stored, besides its rows: when it was read,
// which days it covers and whether the terminal's memory was full (2615 log entries, or 126
// day records), so that the oldest records may have been lost. The checks of the working
// time read these notes (gaps between readouts, a full memory).
#include "archive/Archive.h"
#include "archive/WorktimeBook.h"

#include <ctime>
#include <vector>

namespace records {
class DataImage;
}

namespace archive {

class CollectionNote {
public:
    // The note of `image`, stored as `readout` with `records` (ReadoutRecords); `now` dates a
    // readout without the PC's read time.
    static ReadoutNote Of(const records::DataImage& image, const std::vector<ArchiveRecord>& records,
                          const QString& readout, std::time_t now);
    // The readout's `records` given the seq of their parts (DayParts), as `note` and the notes
    // of its ident's readouts in the archive give them; *parts the parts that `note` changes,
    // whose stored rows the store renumbers. False with *error when the notes could not be
    // read.
    static bool Parts(Archive& archive, const ReadoutNote& note, std::vector<ArchiveRecord>* records,
                      std::vector<DayPart>* parts, QString* error);
    // Notes it in the archive; false with *error when it could not.
    static bool Record(Archive& archive, const ReadoutNote& note, QString* error);
    // The warning a collection gives for a readout whose memory was full; empty when it was not.
    static QString FullText(const ReadoutNote& note);
};

} // namespace archive
