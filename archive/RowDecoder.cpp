#include "archive/RowDecoder.h"

#include "archive/SupportedDays.h"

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
    StoredStart startValue;
    // A day outside the archive's days is no row a collection stored (SupportedDays).
    if (start.type != Type::Text || !StoredStart::Parse(start.text, day, &days_, &startValue) ||
        !SupportedDays::Contains(startValue.day))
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
    // Every column checked: only now is *record changed, each field in place.
    record->ident = static_cast<std::int32_t>(identValue);
    record->day = day;
    record->start = startValue;
    record->code = static_cast<int>(codeValue);
    record->seq = static_cast<int>(seqValue);
    record->duration = static_cast<std::uint32_t>(durationValue);
    record->open = openValue == 1;
    record->name = text(name.text, &name_);
    record->readout = text(readout.text, &readout_);
    return true;
}

} // namespace archive
