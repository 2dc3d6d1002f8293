#include "archive/ArchiveRecord.h"

#include "readout/core/DataImage.h"
#include "readout/core/ExportLines.h"
#include "terminal/Cp1252.h"

#include <map>
#include <tuple>

namespace archive {

namespace {

QByteArray cp1252(const QString& text)
{
    std::string bytes;
    terminal::ToCp1252(text, &bytes); // names come from Windows-1252 bytes, so every one fits
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

QString isoDateTime(std::time_t t)
{
    std::tm fields{};
    localtime_r(&t, &fields);
    char text[32];
    const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &fields);
    return QString::fromLatin1(text, static_cast<qsizetype>(n));
}

// "dd.mm.yyyy" to "yyyy-mm-dd".
QString isoDate(const QString& dotted) { return dotted.mid(6) + '-' + dotted.mid(3, 2) + '-' + dotted.left(2); }

} // namespace

QByteArray ArchiveRecord::dayText() const
{
    return (start.mid(8, 2) + '.' + start.mid(5, 2) + '.' + start.left(4)).toLatin1();
}

QByteArray ArchiveRecord::exportLine() const
{
    if (day)
        return hlminid::ExportDayLine(ident, code - 1, cp1252(name), dayText(), duration);
    return hlminid::ExportEventLine(ident, code, cp1252(name), dayText() + '\t' + start.mid(11).toLatin1(),
                                    duration);
}

QByteArray ArchiveRecord::listLine() const
{
    QByteArray line = exportLine();
    if (!open)
        return line;
    // The duration is the last field.
    line.truncate(line.lastIndexOf('\t') + 1);
    return line + kOpenText + '\n';
}

std::vector<ArchiveRecord> ReadoutRecords(const hlminid::DataImage& image, const QString& readout, std::time_t now)
{
    std::vector<ArchiveRecord> records;
    const std::int32_t ident = image.GetIdentNumber();
    std::map<std::tuple<QString, int>, int> seen; // (start, code) -> rows so far
    auto add = [&](bool day, int code, const QString& start, const QString& name, std::uint32_t duration) {
        const int seq = seen[{start, code}]++;
        records.push_back({ident, day, code, start, seq, name, duration, readout, false});
    };
    if (image.eventRecording()) {
        for (int k = 0; k < image.eventCount(); ++k) {
            const int code = image.eventCode(k);
            const bool key = code >= 1 && code <= 20;
            add(false, code, isoDateTime(hl::TerminalTimeToTime(image.eventStart(k))),
                key ? image.GetFTastName(code - 1) : QString(), key ? image.eventDuration(k) : 0);
        }
        // Only a following event ends a key event, so the last one, when a key's, still runs.
        if (!records.empty() && records.back().code >= 1 && records.back().code <= 20) {
            records.back().open = true;
            records.back().duration = 0;
        }
        return records;
    }
    for (int k = 0; k < image.GetDayCount(); ++k) {
        const QString date = isoDate(image.FormatDayDate(k, now));
        for (int j = 0; j < image.keyCount(); ++j)
            add(true, j + 1, date, image.GetFTastName(j), image.dayTotal(k, j));
    }
    return records;
}

} // namespace archive
