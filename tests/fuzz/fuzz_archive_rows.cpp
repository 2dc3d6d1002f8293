// The archive's decoding of stored rows (StoredRow): bytes as the nine columns a query hands
// back, each a tagged value as SQLite or PostgreSQL may return it from a file anyone could
// have written (null, integer, real, text, bytes). A row that is taken must give the lines a
// listing and an export show, and come back the same when stored as decoded; one that is
// refused must say why and leave the record as it was.
#include "archive/StoredRow.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// One column from the input: a tag byte, then its value; null when the input has ended.
QVariant column(const std::uint8_t*& data, const std::uint8_t* end)
{
    if (data == end)
        return {};
    const int tag = *data++ % 5;
    auto take = [&](std::size_t n) {
        n = std::min<std::size_t>(n, static_cast<std::size_t>(end - data));
        const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(n));
        data += n;
        return bytes;
    };
    switch (tag) {
    case 1: {
        QByteArray b = take(8);
        b.resize(8, '\0');
        qint64 n;
        std::memcpy(&n, b.constData(), 8);
        return QVariant(n);
    }
    case 2: {
        QByteArray b = take(8);
        b.resize(8, '\0');
        double d;
        std::memcpy(&d, b.constData(), 8);
        return QVariant(d);
    }
    case 3:
    case 4: {
        const std::size_t length = data == end ? 0 : *data++;
        const QByteArray bytes = take(length);
        return tag == 3 ? QVariant(QString::fromUtf8(bytes)) : QVariant(bytes);
    }
    default:
        return {};
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::uint8_t* end = data + size;
    archive::StoredRow row;
    for (QVariant* c : {&row.ident, &row.kind, &row.start, &row.code, &row.seq, &row.name, &row.duration,
                        &row.readout, &row.open})
        *c = column(data, end);

    archive::ArchiveRecord record;
    record.name = QStringLiteral("unchanged");
    const archive::ArchiveRecord before = record;
    QString why;
    if (!row.decode(&record, &why)) {
        if (why.isEmpty() || !(record == before))
            std::abort();
        return 0;
    }
    const QByteArray exported = record.exportLine();
    const QByteArray listed = record.listLine();
    if (!exported.endsWith('\n') || !listed.endsWith('\n') || record.dayText().size() != 10)
        std::abort();
    if (record.open != listed.endsWith(QByteArray(archive::kOpenText) + '\n'))
        std::abort();

    // Stored as decoded, it decodes to itself.
    const archive::StoredRow again{record.ident, record.day ? QStringLiteral("day") : QStringLiteral("event"),
                                   record.start.text(), record.code, record.seq, record.name,
                                   static_cast<qint64>(record.duration), record.readout, record.open ? 1 : 0};
    archive::ArchiveRecord back;
    if (!again.decode(&back, &why) || !(back == record))
        std::abort();
    return 0;
}
