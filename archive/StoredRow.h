#pragma once
// A row of the records table as the database hands it back, column by column, and its way
// back into an ArchiveRecord. The database is a file anyone may have written to (another
// program, an older version, a damaged page that still reads): every column is checked, so
// that what reaches a listing, a sum or an export is a row this archive could have stored.
#include "archive/ArchiveRecord.h"

#include <QVariant>

namespace archive {

struct StoredRow {
    QVariant ident, kind, start, code, seq, name, duration, readout, open;

    // False, with *why naming the first column that is no value this archive stores, for a
    // row that cannot be taken; *record is then unchanged.
    bool decode(ArchiveRecord* record, QString* why) const;
};

} // namespace archive
