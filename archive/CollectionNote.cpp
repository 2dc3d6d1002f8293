/*
 * Builds and keeps the note of one collected readout. Of works out when the readout was read, the
 * first and last day it covers and how full the terminal's memory was. Parts reads the notes
 * already kept for the ident, adds this one unless its readout is already noted, has DayParts
 * number the records' parts, and hands back only the parts this note changes. Record keeps the
 * note in the archive, and FullText turns a full memory into the collection's warning.
 */
#include "archive/CollectionNote.h"

#include "archive/DayParts.h"

#include "protocol/Protocol.h"
#include "records/DataImage.h"

#include <algorithm>
#include <iterator>

namespace archive {

ReadoutNote CollectionNote::Of(const records::DataImage& image, const std::vector<ArchiveRecord>& records,
                               const QString& readout, std::time_t now)
{
    using records::DataImage;
    ReadoutNote note;
    note.readout = readout;
    note.ident = image.GetIdentNumber();
    const std::int64_t read = image.readTime();
    // The PC's read time comes first, then the terminal's own clock when it was read, then `now`.
    const std::time_t at = read != 0 ? static_cast<std::time_t>(read)
                           : image.clockRead() ? hl::TerminalTimeToTime(image.readClock())
                                               : now;
    note.readAt = QDateTime::fromSecsSinceEpoch(at).toLocalTime();
    note.lastDay = note.readAt.date();
    // firstDay is the earliest valid day among the records and stays invalid when none has one,
    // while lastDay is the local date of the read.
    for (const ArchiveRecord& r : records) {
        const QDate day = r.start.day;
        if (day.isValid() && (!note.firstDay.isValid() || day < note.firstDay))
            note.firstDay = day;
    }
    if (image.eventRecording()) {
        // The end pointer is made relative to the memory start and capped at the log's end;
        // entries round up, so with end = kRecords + kEntrySize + 1 the count is 2, and an end at
        // or below kRecords counts none.
        const int end = std::min(image.config().endPointer() - hl::kMemoryStart, DataImage::kLogEnd);
        note.entries = end <= DataImage::kRecords
                           ? 0
                           : (end - DataImage::kRecords + DataImage::kEntrySize - 1) / DataImage::kEntrySize;
        note.full = note.entries >= DataImage::kMaxEntries;
    } else {
        // A readout without event recording holds day records instead, so only dayRecords is set
        // here and entries stays at its default.
        note.dayRecords = image.GetDayCount();
        note.full = note.dayRecords >= DataImage::kMaxDays;
    }
    return note;
}

bool CollectionNote::Parts(Archive& archive, const ReadoutNote& note, std::vector<ArchiveRecord>* records,
                           std::vector<DayPart>* parts, QString* error)
{
    std::vector<ReadoutNote> notes;
    if (!WorktimeBook(archive).readouts(&notes, error, note.ident))
        return false;
    // `before` numbers the parts without this note and `after` with it; their difference is what
    // this collection changes.
    const std::vector<DayPart> before = DayParts::Of(notes);
    // A readout collected again is one readout: its note is the one already kept.
    if (std::none_of(notes.begin(), notes.end(), [&](const ReadoutNote& n) { return n.readout == note.readout; }))
        notes.push_back(note);
    const std::vector<DayPart> after = DayParts::Of(std::move(notes));
    // The records are given their seq from the numbering that includes this note.
    DayParts::Apply(after, records);
    // The stored rows are of the parts the notes gave so far: only what this note changes
    // is renumbered, not every part the terminal ever had.
    parts->clear();
    // A part found equal in `before`, by DayPart's ==, is left out; only new or changed parts are
    // renumbered by the store.
    std::copy_if(after.begin(), after.end(), std::back_inserter(*parts), [&](const DayPart& part) {
        return std::find(before.begin(), before.end(), part) == before.end();
    });
    return true;
}

bool CollectionNote::Record(Archive& archive, const ReadoutNote& note, QString* error)
{
    return WorktimeBook(archive).noteReadout(note, error);
}

QString CollectionNote::FullText(const ReadoutNote& note)
{
    if (!note.full)
        return {};
    // The text goes by dayRecords, which Of sets only for readouts without event recording.
    return note.dayRecords > 0
               ? QStringLiteral("Der Speicher des Terminals war voll (%1 Tagessätze): die ältesten Tage können "
                                "verloren sein.")
                     .arg(note.dayRecords)
               // The log grows only at its end: a full one keeps its old entries and records nothing more.
               : QStringLiteral("Der Speicher des Terminals war voll (%1 Einträge): was nach dem letzten Eintrag "
                                "gestempelt wurde, ist verloren.")
                     .arg(note.entries);
}

} // namespace archive
