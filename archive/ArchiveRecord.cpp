#include "archive/ArchiveRecord.h"

#include "records/DataImage.h"
#include "terminal/Cp1252.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <tuple>

namespace archive {

namespace {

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

// The characters of `start` at `at`, `count` of them (ASCII, as every stored start is).
void appendChars(const QString& start, qsizetype at, qsizetype count, QByteArray* out)
{
    for (qsizetype i = at; i < at + count && i < start.size(); ++i)
        out->append(static_cast<char>(start[i].unicode()));
}

// "dd.mm.yyyy" of `start`.
void appendDay(const QString& start, QByteArray* out)
{
    appendChars(start, 8, 2, out);
    out->append('.');
    appendChars(start, 5, 2, out);
    out->append('.');
    appendChars(start, 0, 4, out);
}

// An export line of `r`; with `openText` "offen" in place of the duration.
void appendLine(const ArchiveRecord& r, bool openText, QByteArray* out)
{
    appendIdent(r.ident, out);
    out->append('\t');
    const bool key = r.code >= 1 && r.code <= 20;
    if (!r.day && !key) {
        out->append(records::StateWord(r.code).toLatin1());
        out->append("\t\t", 2);
        appendDay(r.start, out);
        out->append('\t');
        appendChars(r.start, 11, 8, out);
        out->append("\t\n", 2);
        return;
    }
    appendKeyLabel(r.code, out);
    out->append('\t');
    std::string name;
    terminal::ToCp1252(r.name, &name); // names come from Windows-1252 bytes, so every one fits
    out->append(name.data(), static_cast<qsizetype>(name.size()));
    out->append('\t');
    appendDay(r.start, out);
    out->append('\t');
    if (!r.day)
        appendChars(r.start, 11, 8, out);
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
    return (start.mid(8, 2) + '.' + start.mid(5, 2) + '.' + start.left(4)).toLatin1();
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

void ArchiveRecord::appendExportLine(QByteArray* out) const { appendLine(*this, false, out); }

void ArchiveRecord::appendListLine(QByteArray* out) const { appendLine(*this, open, out); }

std::vector<ArchiveRecord> ReadoutRecords(const records::DataImage& image, const QString& readout, std::time_t now)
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
