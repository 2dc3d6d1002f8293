/*
 * Maps a QVariant column to a StoredValue by its type, then decodes a whole StoredRow through a
 * RowDecoder of its own.
 */
#include "archive/StoredRow.h"

#include "archive/RowDecoder.h"

namespace archive {

StoredValue StoredRow::ValueOf(const QVariant& value, QByteArray* bytes)
{
    using Type = StoredValue::Type;
    // A SQL NULL gives the default StoredValue.
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return StoredValue::Of(Type::Real);
    case QMetaType::QString:
        *bytes = value.toString().toUtf8();
        return StoredValue::Text(std::string_view(bytes->constData(), static_cast<std::size_t>(bytes->size())));
    case QMetaType::QByteArray:
        return StoredValue::Of(Type::Bytes);
    // A boolean is no archive value: Other fails every column check.
    case QMetaType::Bool:
        return StoredValue::Of(Type::Other);
    default: {
        // Any integer type a driver hands back (PostgreSQL: int4, int8 ...).
        bool ok = false;
        const qint64 n = value.toLongLong(&ok);
        return ok ? StoredValue::Integer(n) : StoredValue::Of(Type::Other);
    }
    }
}

bool StoredRow::decode(ArchiveRecord* record, QString* why) const
{
    std::array<QByteArray, 9> bytes;
    RowDecoder::Columns columns;
    const QVariant* values[] = {&ident, &kind, &start, &code, &seq, &name, &duration, &readout, &open};
    for (std::size_t i = 0; i < columns.size(); ++i)
        columns[i] = ValueOf(*values[i], &bytes[i]);
    // A fresh decoder per call, so no remembered text or day from another row is reused.
    RowDecoder decoder;
    return decoder.decode(columns, record, why);
}

} // namespace archive
