#include "archive/ArchiveRecord.h"

#include "records/DataImage.h"
#include "terminal/Cp1252.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <tuple>

namespace archive {

namespace {

// The start at `t` as the local clock showed it: of an event, or (`dayTotal`) of the day
// total of its day. Its moment is the one a stored start is read back as, so that a row made
// here equals the row the archive hands back.
StoredStart startAt(std::time_t t, bool dayTotal, records::LocalDayCutter* days)
{
    std::tm fields{};
    localtime_r(&t, &fields);
    const QDate day(fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday);
    return StoredStart::Of(day, dayTotal ? -1 : fields.tm_hour * 3600 + fields.tm_min * 60 + fields.tm_sec, days);
}

// The fields of the export's lines (ExportEventLine, ExportDayLine), written straight into
// the line: the ident right-justified in 8 places.
void appendIdent(std::int32_t ident, QByteArray* out)
{
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, ident).ptr;
    const auto n = static_cast<qsizetype>(end - digits);
    if (n < 8)
        out->append(8 - n, ' ');
    out->append(digits, n);
}

// "F01 " ... "F19 ", "F20", as FKeyLabels.
void appendKeyLabel(int code, QByteArray* out)
{
    code = std::clamp(code, 1, 20);
    const char label[] = {'F', static_cast<char>('0' + code / 10), static_cast<char>('0' + code % 10), ' '};
    out->append(label, code < 20 ? 4 : 3);
}

// An export line of `r` (the name in Windows-1252); with `openText` "offen" in place of the
// duration and the name in UTF-8, as every text hlctl prints.
void appendLine(const ArchiveRecord& r, bool openText, bool utf8, QByteArray* out)
{
    appendIdent(r.ident, out);
    out->append('\t');
    const bool key = r.code >= 1 && r.code <= 20;
    if (!r.day && !key) {
        out->append(records::StateWord(r.code).toLatin1());
        out->append("\t\t", 2);
        r.start.appendDay(out);
        out->append('\t');
        r.start.appendClock(out);
        out->append("\t\n", 2);
        return;
    }
    appendKeyLabel(r.code, out);
    out->append('\t');
    if (utf8) {
        out->append(r.name.toUtf8());
    } else {
        std::string name;
        terminal::ToCp1252(r.name, &name); // names come from Windows-1252 bytes, so every one fits
        out->append(name.data(), static_cast<qsizetype>(name.size()));
    }
    out->append('\t');
    r.start.appendDay(out);
    out->append('\t');
    if (!r.day)
        r.start.appendClock(out);
    out->append('\t');
    if (openText)
        out->append(kOpenText);
    else
        AppendDuration(r.duration, out);
    out->append('\n');
}

} // namespace

void AppendDuration(std::uint64_t seconds, QByteArray* out)
{
    char minutes[24];
    const auto end = std::to_chars(minutes, minutes + sizeof minutes, seconds / 60).ptr;
    const auto n = static_cast<qsizetype>(end - minutes);
    if (n < 4)
        out->append(4 - n, ' ');
    out->append(minutes, n);
    const auto hundredths = static_cast<int>(((seconds % 60) * 100 + 30) / 60);
    const char tail[] = {',', static_cast<char>('0' + hundredths / 10), static_cast<char>('0' + hundredths % 10)};
    out->append(tail, 3);
}

QByteArray ArchiveRecord::dayText() const
{
    QByteArray text;
    start.appendDay(&text);
    return text;
}

QByteArray ArchiveRecord::exportLine() const
{
    QByteArray line;
    appendExportLine(&line);
    return line;
}

QByteArray ArchiveRecord::listLine() const
{
    QByteArray line;
    appendListLine(&line);
    return line;
}

void ArchiveRecord::appendExportLine(QByteArray* out) const { appendLine(*this, false, false, out); }

void ArchiveRecord::appendListLine(QByteArray* out) const { appendLine(*this, open, true, out); }

std::vector<ArchiveRecord> ReadoutRecords(const records::DataImage& image, const QString& readout, std::time_t now)
{
    std::vector<ArchiveRecord> records;
    const std::int32_t ident = image.GetIdentNumber();
    std::map<std::tuple<StoredStart, int>, int> seen; // (start, code) -> rows so far
    records::LocalDayCutter days;
    auto add = [&](bool day, int code, const StoredStart& start, const QString& name, std::uint32_t duration) {
        const int seq = seen[{start, code}]++;
        records.push_back({ident, day, code, start, seq, name, duration, readout, false});
    };
    if (image.eventRecording()) {
        for (int k = 0; k < image.eventCount(); ++k) {
            const int code = image.eventCode(k);
            const bool key = code >= 1 && code <= 20;
            add(false, code, startAt(hl::TerminalTimeToTime(image.eventStart(k)), false, &days),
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
        const StoredStart date = startAt(image.dayTime(k, now), true, &days);
        for (int j = 0; j < image.keyCount(); ++j)
            add(true, j + 1, date, image.GetFTastName(j), image.dayTotal(k, j));
    }
    return records;
}

} // namespace archive
