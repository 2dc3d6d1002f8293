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

// The number of the `digits` digits at `at`; -1 when one of them is no digit.
int number(const QString& text, qsizetype at, int digits)
{
    int n = 0;
    for (int i = 0; i < digits; ++i) {
        const char16_t c = text[at + i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        n = n * 10 + (c - u'0');
    }
    return n;
}

// "yyyy-MM-dd" of a day of the calendar; for an event followed by " HH:mm:ss" of a time of
// the day. Looked at character by character: a listing checks every row.
bool startValid(const QString& start, bool day)
{
    if (start.size() != (day ? 10 : 19) || start[4] != QLatin1Char('-') || start[7] != QLatin1Char('-'))
        return false;
    const int year = number(start, 0, 4), month = number(start, 5, 2), dayOfMonth = number(start, 8, 2);
    if (year < 0 || month < 0 || dayOfMonth < 0 || !QDate(year, month, dayOfMonth).isValid())
        return false;
    if (day)
        return true;
    const int h = number(start, 11, 2), m = number(start, 14, 2), s = number(start, 17, 2);
    return start[10] == QLatin1Char(' ') && start[13] == QLatin1Char(':') && start[16] == QLatin1Char(':') &&
           h >= 0 && h < 24 && m >= 0 && m < 60 && s >= 0 && s < 60;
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
    if (!startValid(r.start, r.day))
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
