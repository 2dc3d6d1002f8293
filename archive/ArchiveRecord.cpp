#include "archive/ArchiveRecord.h"

#include "records/DataImage.h"
#include "records/ExportLines.h"
#include "terminal/Cp1252.h"

#include <algorithm>
#include <charconv>
#include <iterator>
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
char* writeIdent(std::int32_t ident, char* at)
{
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, ident).ptr;
    const auto n = end - digits;
    if (n < 8)
        at = std::fill_n(at, 8 - n, ' ');
    return std::copy(digits, end, at);
}

// "F01 " ... "F19 ", "F20", as FKeyLabels.
char* writeKeyLabel(int code, char* at)
{
    code = std::clamp(code, 1, 20);
    *at++ = 'F';
    *at++ = static_cast<char>('0' + code / 10);
    *at++ = static_cast<char>('0' + code % 10);
    if (code < 20)
        *at++ = ' ';
    return at;
}

// The duration's minutes right-justified in 4 places, a comma and its hundredths.
char* writeDuration(std::uint64_t seconds, char* at)
{
    char minutes[24];
    const auto end = std::to_chars(minutes, minutes + sizeof minutes, seconds / 60).ptr;
    const auto n = end - minutes;
    if (n < 4)
        at = std::fill_n(at, 4 - n, ' ');
    at = std::copy(minutes, end, at);
    const auto hundredths = static_cast<int>(((seconds % 60) * 100 + 30) / 60);
    *at++ = ',';
    *at++ = static_cast<char>('0' + hundredths / 10);
    *at++ = static_cast<char>('0' + hundredths % 10);
    return at;
}

// An export line of `r` (the name in Windows-1252); with `openText` "offen" in place of the
// duration and the name in UTF-8, as every text hlctl prints. Its fixed fields before and
// after the name are put together here and appended in one piece each: a listing writes
// millions of lines, and appending them a field or a character at a time cost a good part
// of its time.
void appendLine(const ArchiveRecord& r, bool openText, bool utf8, QByteArray* out)
{
    // ident, tab, key label, tab; and tab, day, tab, clock, tab, duration (at most 20 digits
    // of minutes), newline.
    char head[16 + 1 + 4 + 1];
    char tail[1 + StoredStart::kDayLength + 1 + StoredStart::kClockLength + 1 + 24 + 4 + 1];
    char* at = writeIdent(r.ident, head);
    *at++ = '\t';
    const bool key = r.code >= 1 && r.code <= 20;
    if (!r.day && !key) {
        out->append(head, at - head);
        out->append(records::StateWord(r.code).toLatin1());
        at = tail;
        *at++ = '\t';
        *at++ = '\t';
        at = r.start.writeDay(at);
        *at++ = '\t';
        at = r.start.writeClock(at);
        *at++ = '\t';
        *at++ = '\n';
        out->append(tail, at - tail);
        return;
    }
    at = writeKeyLabel(r.code, at);
    *at++ = '\t';
    out->append(head, at - head);
    if (utf8) {
        QByteArray name = r.name.toUtf8();
        records::BlankControlBytes(&name); // a control character is one byte in UTF-8 too
        out->append(name);
    } else {
        std::string name;
        terminal::ToCp1252(r.name, &name); // names come from Windows-1252 bytes, so every one fits
        records::BlankControlBytes(&name);
        out->append(name.data(), static_cast<qsizetype>(name.size()));
    }
    at = tail;
    *at++ = '\t';
    at = r.start.writeDay(at);
    *at++ = '\t';
    if (!r.day)
        at = r.start.writeClock(at);
    *at++ = '\t';
    at = openText ? std::copy(std::begin(kOpenText), std::end(kOpenText) - 1, at) : writeDuration(r.duration, at);
    *at++ = '\n';
    out->append(tail, at - tail);
}

} // namespace

void AppendDuration(std::uint64_t seconds, QByteArray* out)
{
    char text[24 + 4];
    out->append(text, writeDuration(seconds, text) - text);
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
