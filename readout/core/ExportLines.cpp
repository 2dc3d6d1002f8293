/*
 * Turns a data image into the export's byte lines: the ident is right-justified to 8 columns on
 * every row, and key names are copied as their stored bytes.
 */
#include "readout/core/ExportLines.h"

#include "readout/core/DataImage.h"

namespace hlminid {

namespace {

// Pads on the left to 8 columns, so 1234 becomes four blanks and "1234"; a longer number is kept
// whole.
QByteArray identField(const DataImage& image) { return QByteArray::number(image.GetIdentNumber()).rightJustified(8, ' '); }

QByteArray nameField(const DataImage& image, int key)
{
    const std::string bytes = image.keyNameBytes(key);
    // Built from the pointer and the size, so every byte of the name passes unchanged.
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

} // namespace

QByteArray ExportHeader() { return QByteArrayLiteral("Ident-Nummer\tF-Taste\tBenennung\tDatum\tUhrzeit\tDauer\n"); }

QByteArray ExportRows(const DataImage& image, std::time_t now)
{
    const QByteArray ident = identField(image);
    QByteArray rows;
    if (image.eventRecording()) {
        const int n = image.eventCount();
        // 56 bytes per row only reserves space; rows may grow past it.
        rows.reserve(n * 56);
        for (int k = 0; k < n; ++k) {
            const int code = image.eventCode(k);
            const QByteArray when = image.FormatEventTime(k, '\t').toLatin1();
            rows += ident;
            rows += '\t';
            if (code >= 1 && code <= 20) {
                rows += FKeyLabels(code - 1).toLatin1() + '\t' + nameField(image, code - 1) + '\t' + when + '\t' +
                        image.FormatEventDuration(k).toLatin1() + '\n';
            } else {
                // A state puts its word under F-Taste and leaves Benennung and Dauer empty,
                // keeping the same six columns as a key row.
                rows += StateWord(code).toLatin1() + "\t\t" + when + "\t\n";
            }
        }
        return rows;
    }
    const int days = image.GetDayCount();
    const int keys = image.keyCount();
    for (int k = 0; k < days; ++k) {
        const QByteArray date = image.FormatDayDate(k, now).toLatin1();
        for (int j = 0; j < keys; ++j) {
            // Day rows leave Uhrzeit empty with the double tab and put the day total under Dauer.
            rows += ident + '\t' + FKeyLabels(j).toLatin1() + '\t' + nameField(image, j) + '\t' + date + "\t\t" +
                    image.FormatDayTotal(k, j).toLatin1() + '\n';
        }
    }
    return rows;
}

} // namespace hlminid
