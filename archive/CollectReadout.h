#pragma once
// The collection of one readout into an archive, after the read and before any deletion,
// as hlctl collect and hlminid's "Archiv > Jetzt einsammeln" both run it:
//
//   1. save the readout as FOLDER/<ident>/<read time>.hld, a new file written whole (never
//      replacing one);
//   2. store its events or day totals in the archive (Archive), adding only rows it lacks,
//      and only into an archive that passes its integrity check (the whole file is read
//      only when it is not as the last collection left it, or at least every
//      FileCheckNote::kFullCheckDays days);
//   3. with an export file, append the archive's closed rows not yet written to that file
//      (an event still running at the read is stored open and exported once a later
//      collection has ended it).
//
// A step runs only when the ones before it succeeded; what they did stays and is reported.
// The read and the deletion are the caller's: each program runs them on its own line with
// its own progress. What can be refused without the terminal (Refusal) is refused before
// it is read.
#include "archive/Archive.h"

#include <QString>
#include <QStringList>

#include <ctime>

namespace records {
class DataImage;
}

namespace archive {

struct CollectTarget {
    QString folder;     // where the readouts are saved; with an empty `database` also the archive
    QString database;   // empty: SQLite in the folder; else a server address (DatabaseAddress)
    QString exportFile; // empty: none
};

// What a collection did with one readout.
struct CollectReport {
    QString saved;         // the readout's file (native separators); empty when not saved
    bool archived = false; // the rows are in the archive
    Archive::Stored stored;
    bool exported = false; // only with an export file: the lines are appended
    int exportLines = 0;
    // Empty, or the sentence that the terminal's memory was full at the read (the oldest
    // records may be lost).
    QString memoryFull;
    // What it says on the way: `lines` what was done, `errors` why a step failed and what
    // that leaves (both in order, the errors without a program's prefix).
    QStringList lines, errors;

    // Saved, archived and (with an export file) exported.
    bool complete(const CollectTarget& target) const
    {
        return archived && (target.exportFile.isEmpty() || exported);
    }
    // One line for a status bar: what was new, or where the collection stopped.
    QString statusText(const CollectTarget& target) const;
};

class CollectReadout {
public:
    // Which part of the target is refused before a terminal is read, and why (the text ends
    // with "Nichts gelesen."/"nichts gelesen."); Part::None when none is.
    struct Refusal {
        enum class Part { None, Database, Export, Folder } part = Part::None;
        QString text;
    };
    static Refusal Check(const CollectTarget& target);

    // Steps 1-3 for the readout `image`, as read at its read time; `now` dates a
    // date-corrected readout without read time. Never throws; every failure is in the report.
    static CollectReport Store(const records::DataImage& image, const CollectTarget& target, std::time_t now);

    // The file name of a readout read at `readTime` (local time): "YYYY-MM-DD_HH-MM-SS.hld".
    static QString FileName(std::time_t readTime);

    // The sentence that closes a failure's report: the terminal keeps its data.
    static QString KeepText();
};

} // namespace archive
