#pragma once
// hlctl collect: the unattended collection of one terminal into an archive folder.
//
//   1. read the whole memory, as read-data does;
//   2. save it as DIR/<ident>/<read time>.hld, a new file written whole (never replacing one);
//   3. store its events or day totals in the archive (Archive), adding only rows it lacks,
//      and only into an archive that passes its integrity check;
//   4. with an export file, append the archive's closed rows not yet written to that file
//      (an event still running at the read is stored open and exported once a later
//      collection has ended it);
//   5. with deletion, delete the terminal's data, only when 1-4 succeeded and the terminal
//      has recorded nothing since the read (DeleteUnchangedData).
// A step runs only when the ones before it succeeded; what they did stays and is reported.
// Nothing recorded is lost: the data leaves the terminal only once it is in the file, the
// archive and the export, and only when the terminal holds nothing else. A database address
// that cannot be right and an export target that is no regular file are refused before the
// terminal is read.
#include "tools/ReadoutCommands.h"

#include <QString>

#include <cstdio>
#include <vector>

namespace hlctl {

struct CollectOptions {
    QString folder;     // --archive
    QString database;   // --database; empty: SQLite in the folder
    QString exportFile; // --export; empty: none
    bool deleteData = false;
    bool correctDate = false;
};

namespace CollectCommand {

// The group's row: collect, with the check of its options.
std::vector<Command> Rows();

// Exit status: 0; the read's or the deletion's final code (6, 8, 9); 12 when the
// terminal recorded after the read and so keeps its data; 2 when the folder, the file,
// the archive or the export could not be written.
int Run(const JobRunner& run, const CollectOptions& options, std::FILE* out, std::FILE* err);

// The file name of a readout read at `readTime` (local time): "YYYY-MM-DD_HH-MM-SS.hld".
QString FileName(std::time_t readTime);

} // namespace CollectCommand

} // namespace hlctl
