#pragma once
// The check and decoding of a stored row's nine columns (StoredRow's, in its order) into an
// ArchiveRecord. The database is a file anyone may have written to (another program, an older
// version, a damaged page that still reads): every column is checked, so that what reaches a
// listing, a sum or an export is a row this archive could have stored. A listing decodes
// every row: the texts that repeat from row to row (a key's name, the readout) are decoded
// once and shared while they repeat, and the start's day and moment come from the day the
// rows before were on (LocalDayCutter).
#include "archive/ArchiveRecord.h"
#include "archive/StoredValue.h"
#include "records/LocalDayCutter.h"

#include <QString>

#include <array>
#include <string>

namespace archive {

class RowDecoder {
public:
    using Columns = std::array<StoredValue, 9>; // ident, kind, start, code, seq, name, duration, readout, open

    // False, with *why naming the first column that is no value this archive stores, for a
    // row that cannot be taken; *record is then unchanged. A record given again and again
    // keeps its buffers: a listing decodes millions of rows into one.
    bool decode(const Columns& columns, ArchiveRecord* record, QString* why);

private:
    // A text column's last value, as bytes and as decoded.
    struct Remembered {
        std::string bytes;
        QString text;
        bool any = false;
    };
    static QString text(std::string_view bytes, Remembered* last);

    Remembered name_, readout_;
    records::LocalDayCutter days_;
};

} // namespace archive
