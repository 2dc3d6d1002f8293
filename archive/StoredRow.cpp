#include "archive/StoredRow.h"

#include <QDate>
#include <QTime>

#include <limits>

namespace archive {

namespace {

// An integer column within [low, high]; a text or a real that is no such integer is not one.
bool integer(const QVariant& value, qint64 low, qint64 high, qint64* out)
{
    if (value.isNull())
        return false;
    const int type = value.typeId();
    if (type == QMetaType::Double || type == QMetaType::Float || type == QMetaType::QString ||
        type == QMetaType::QByteArray || type == QMetaType::Bool)
        return false;
    bool ok = false;
    const qint64 n = value.toLongLong(&ok);
    if (!ok || n < low || n > high)
        return false;
    *out = n;
    return true;
}

bool text(const QVariant& value, QString* out)
{
    if (value.isNull() || value.typeId() != QMetaType::QString)
        return false;
    *out = value.toString();
    return true;
}

} // namespace

bool StoredRow::decode(ArchiveRecord* record, QString* why) const
{
    ArchiveRecord r;
    qint64 n = 0;
    QString kindText;
    auto bad = [&](const char* column) {
        *why = QStringLiteral("Spalte %1").arg(QLatin1String(column));
        return false;
    };
    if (!integer(ident, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), &n))
        return bad("ident");
    r.ident = static_cast<std::int32_t>(n);
    if (!text(kind, &kindText) || (kindText != QLatin1String("event") && kindText != QLatin1String("day")))
        return bad("kind");
    r.day = kindText == QLatin1String("day");
    if (!text(start, &r.start))
        return bad("start");
    // Date and time apart: a local time that a clock change skips is still a stored time.
    const bool startValid =
        r.start.size() == (r.day ? 10 : 19) && QDate::fromString(r.start.left(10), Qt::ISODate).isValid() &&
        (r.day || (r.start[10] == QLatin1Char(' ') && QTime::fromString(r.start.mid(11), QStringLiteral("HH:mm:ss")).isValid()));
    if (!startValid)
        return bad("start");
    // A day row is a key's total; an event is a key (1..20) or a state, one byte of the log.
    if (!integer(code, r.day ? 1 : 0, r.day ? 20 : 255, &n))
        return bad("code");
    r.code = static_cast<int>(n);
    if (!integer(seq, 0, std::numeric_limits<int>::max(), &n))
        return bad("seq");
    r.seq = static_cast<int>(n);
    if (!text(name, &r.name))
        return bad("name");
    if (!integer(duration, 0, std::numeric_limits<std::uint32_t>::max(), &n))
        return bad("duration");
    r.duration = static_cast<std::uint32_t>(n);
    if (!text(readout, &r.readout))
        return bad("readout");
    // Only a key event can still be running, and then it has no duration yet.
    if (!integer(open, 0, 1, &n) || (n == 1 && (r.day || r.code < 1 || r.code > 20 || r.duration != 0)))
        return bad("open");
    r.open = n == 1;
    *record = std::move(r);
    return true;
}

} // namespace archive
