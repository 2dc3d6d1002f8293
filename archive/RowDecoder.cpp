#include "archive/RowDecoder.h"

#include <QDate>

#include <limits>

namespace archive {

namespace {

using Type = StoredValue::Type;

// An integer column within [low, high]; a text or a real that is no such integer is not one.
bool integer(const StoredValue& value, qint64 low, qint64 high, qint64* out)
{
    if (value.type != Type::Integer || value.integer < low || value.integer > high)
        return false;
    *out = value.integer;
    return true;
}

// The number of the `digits` digits at `at`; -1 when one of them is no digit.
int number(std::string_view text, std::size_t at, int digits)
{
    int n = 0;
    for (std::size_t i = at; i < at + static_cast<std::size_t>(digits); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

// "yyyy-MM-dd" of a day of the calendar; for an event followed by " HH:mm:ss" of a time of
// the day. Looked at byte by byte: a listing checks every row.
bool startValid(std::string_view start, bool day)
{
    if (start.size() != (day ? 10u : 19u) || start[4] != '-' || start[7] != '-')
        return false;
    const int year = number(start, 0, 4), month = number(start, 5, 2), dayOfMonth = number(start, 8, 2);
    if (year < 0 || month < 0 || dayOfMonth < 0 || !QDate(year, month, dayOfMonth).isValid())
        return false;
    if (day)
        return true;
    const int h = number(start, 11, 2), m = number(start, 14, 2), s = number(start, 17, 2);
    return start[10] == ' ' && start[13] == ':' && start[16] == ':' && h >= 0 && h < 24 && m >= 0 && m < 60 &&
           s >= 0 && s < 60;
}

} // namespace

QString RowDecoder::text(std::string_view bytes, Remembered* last)
{
    if (!last->any || bytes != last->bytes) {
        last->bytes.assign(bytes);
        last->text = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
        last->any = true;
    }
    return last->text;
}

bool RowDecoder::decode(const Columns& c, ArchiveRecord* record, QString* why)
{
    const auto& [ident, kind, start, code, seq, name, duration, readout, open] = c;
    qint64 identValue = 0, codeValue = 0, seqValue = 0, durationValue = 0, openValue = 0;
    auto bad = [&](const char* column) {
        *why = QStringLiteral("Spalte %1").arg(QLatin1String(column));
        return false;
    };
    if (!integer(ident, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), &identValue))
        return bad("ident");
    if (kind.type != Type::Text || (kind.text != "event" && kind.text != "day"))
        return bad("kind");
    const bool day = kind.text == "day";
    // Date and time apart: a local time that a clock change skips is still a stored time.
    if (start.type != Type::Text || !startValid(start.text, day))
        return bad("start");
    // A day row is a key's total; an event is a key (1..20) or a state, one byte of the log.
    if (!integer(code, day ? 1 : 0, day ? 20 : 255, &codeValue))
        return bad("code");
    if (!integer(seq, 0, std::numeric_limits<int>::max(), &seqValue))
        return bad("seq");
    if (name.type != Type::Text)
        return bad("name");
    if (!integer(duration, 0, std::numeric_limits<std::uint32_t>::max(), &durationValue))
        return bad("duration");
    if (readout.type != Type::Text)
        return bad("readout");
    // Only a key event can still be running, and then it has no duration yet.
    if (!integer(open, 0, 1, &openValue) ||
        (openValue == 1 && (day || codeValue < 1 || codeValue > 20 || durationValue != 0)))
        return bad("open");
    // Every column checked: only now is *record changed, each field in place. The start is
    // written into the buffer the record has (digits and separators), not a new one per row.
    record->ident = static_cast<std::int32_t>(identValue);
    record->day = day;
    const auto length = static_cast<qsizetype>(start.text.size());
    record->start.resize(length);
    char16_t* digits = reinterpret_cast<char16_t*>(record->start.data());
    for (qsizetype i = 0; i < length; ++i)
        digits[i] = static_cast<unsigned char>(start.text[static_cast<std::size_t>(i)]);
    record->code = static_cast<int>(codeValue);
    record->seq = static_cast<int>(seqValue);
    record->duration = static_cast<std::uint32_t>(durationValue);
    record->open = openValue == 1;
    record->name = text(name.text, &name_);
    record->readout = text(readout.text, &readout_);
    return true;
}

} // namespace archive
