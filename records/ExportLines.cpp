/*
 * Builds the ASCII export's lines from a DataImage. ExportRows reads the image's recording mode
 * and produces either one event line per event or one day line per day and key. The two line
 * builders join the ident, the key's label, its name, the date or time and the duration with tabs.
 * Key names pass through BlankControlBytes first.
 */
#include "records/ExportLines.h"

#include "records/DataImage.h"

#include <algorithm>

namespace records {

namespace {

// Padded to at least 8 columns, for example 4711 becomes "    4711". A longer number keeps all its
// digits, because rightJustified does not truncate by default.
QByteArray identField(std::int32_t ident) { return QByteArray::number(ident).rightJustified(8, ' '); }

QByteArray nameField(const DataImage& image, int key)
{
    std::string bytes = image.keyNameBytes(key);
    BlankControlBytes(&bytes);
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// The unsigned cast matters because Windows-1252 bytes from 0x80 up are negative as char and would
// otherwise count as control bytes.
bool controlByte(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

QByteArray durationField(std::uint32_t seconds) { return DataImage::FormatDuration(seconds).toLatin1(); }

} // namespace

void BlankControlBytes(std::string* bytes) { std::replace_if(bytes->begin(), bytes->end(), controlByte, ' '); }

void BlankControlBytes(QByteArray* bytes) { std::replace_if(bytes->begin(), bytes->end(), controlByte, ' '); }

QByteArray ExportHeader() { return QByteArrayLiteral("Ident-Nummer\tF-Taste\tBenennung\tDatum\tUhrzeit\tDauer\n"); }

QByteArray ExportEventLine(std::int32_t ident, int code, const QByteArray& name, const QByteArray& when,
                           std::uint32_t duration)
{
    // Codes 1..20 are keys, and the label index is code - 1, so code 3 takes FKeyLabels(2).
    if (code >= 1 && code <= 20)
        return identField(ident) + '\t' + FKeyLabels(code - 1).toLatin1() + '\t' + name + '\t' + when + '\t' +
               durationField(duration) + '\n';
    // A state line leaves the name and duration fields empty but keeps all six fields.
    return identField(ident) + '\t' + StateWord(code).toLatin1() + "\t\t" + when + "\t\n";
}

QByteArray ExportDayLine(std::int32_t ident, int key, const QByteArray& name, const QByteArray& date,
                         std::uint32_t total)
{
    return identField(ident) + '\t' + FKeyLabels(key).toLatin1() + '\t' + name + '\t' + date + "\t\t" +
           durationField(total) + '\n';
}

QByteArray ExportRows(const DataImage& image, std::time_t now)
{
    const std::int32_t ident = image.GetIdentNumber();
    QByteArray rows;
    if (image.eventRecording()) {
        const int n = image.eventCount();
        // An estimate of the bytes per line; it affects only capacity, not content.
        rows.reserve(n * 56);
        for (int k = 0; k < n; ++k) {
            const int code = image.eventCode(k);
            const bool key = code >= 1 && code <= 20;
            // A state event gets an empty name and a duration of 0, which ExportEventLine ignores
            // anyway.
            rows += ExportEventLine(ident, code, key ? nameField(image, code - 1) : QByteArray(),
                                    image.FormatEventTime(k, '\t').toLatin1(), key ? image.eventDuration(k) : 0);
        }
        return rows;
    }
    const int days = image.GetDayCount();
    const int keys = image.keyCount();
    // Each day gets one line per key 0..keyCount-1, so 3 days and 4 keys give 12 lines. The date
    // is formatted once per day.
    for (int k = 0; k < days; ++k) {
        const QByteArray date = image.FormatDayDate(k, now).toLatin1();
        for (int j = 0; j < keys; ++j)
            rows += ExportDayLine(ident, j, nameField(image, j), date, image.dayTotal(k, j));
    }
    return rows;
}

} // namespace records
