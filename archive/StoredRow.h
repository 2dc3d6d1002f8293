#pragma once
// A row of the records table as Qt SQL hands it back, column by column, and its way back
// into an ArchiveRecord: each value taken for what the database holds (StoredValue), then
// checked and decoded as every stored row is (RowDecoder).
#include "archive/ArchiveRecord.h"
#include "archive/StoredValue.h"

#include <QByteArray>
#include <QVariant>

namespace archive {

struct StoredRow {
    QVariant ident, kind, start, code, seq, name, duration, readout, open;

    // False, with *why naming the first column that is no value this archive stores, for a
    // row that cannot be taken; *record is then unchanged.
    bool decode(ArchiveRecord* record, QString* why) const;

    // `value` as the database holds it; a text's UTF-8 bytes are kept in *bytes.
    static StoredValue ValueOf(const QVariant& value, QByteArray* bytes);
};

} // namespace archive
